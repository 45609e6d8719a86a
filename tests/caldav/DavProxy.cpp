/*
 * Relays HTTP requests to a server on this machine and can spoil the answers on purpose. Bytes
 * from a client gather in its entry of m_connections until serve finds a whole request there. The
 * request is then refused on the spot or sent on over a new socket, and what comes back passes
 * through rewriteAnswer before the client gets it. The busy flag keeps each client to one request
 * at a time, so answers leave in the order of the requests. All of it runs on signals, so the
 * thread's event loop must be turning.
 */
#include "DavProxy.h"

#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpSocket>

namespace {

// The name is compared without regard to case and must match in full. A line with no colon, or
// with nothing before it, is no header.
bool isHeader(const QByteArray &line, const char *name)
{
    const int colon = line.indexOf(':');
    return colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0;
}

QByteArray headerValue(const QList<QByteArray> &lines, const char *name)
{
    for (const QByteArray &line : lines) {
        if (isHeader(line, name))
            return line.mid(line.indexOf(':') + 1).trimmed();
    }
    return {};
}

// Lines of a head, and where the body starts; -1 while the head is not whole.
int splitHead(const QByteArray &message, QList<QByteArray> *lines)
{
    // For "GET / HTTP/1.1" followed by the blank line, end is 14 and the body starts at 18.
    const int end = message.indexOf("\r\n\r\n");
    if (end < 0)
        return -1;
    *lines = message.left(end).split('\n');
    // Splitting at the line feed leaves a carriage return on the lines, which trimming takes off.
    for (QByteArray &line : *lines)
        line = line.trimmed();
    return end + 4;
}

// The length is worked out afresh because the body may have been shortened, and because the
// client's connection stays open: only Content-Length tells the client where this answer ends.
QByteArray answerOf(const QByteArray &statusLine, QList<QByteArray> headers, const QByteArray &body)
{
    headers.removeIf([](const QByteArray &line) {
        return isHeader(line, "Content-Length") || isHeader(line, "Transfer-Encoding") ||
               isHeader(line, "Connection") || isHeader(line, "Keep-Alive");
    });
    QByteArray answer = statusLine + "\r\n";
    for (const QByteArray &line : headers)
        answer += line + "\r\n";
    answer += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: keep-alive\r\n\r\n";
    return answer + body;
}

} // namespace

DavProxy::DavProxy(quint16 serverPort) : m_serverPort(serverPort)
{
    connect(&m_server, &QTcpServer::newConnection, this, &DavProxy::accept);
}

DavProxy::~DavProxy()
{
    // The sockets go before the connections they are kept in.
    const QList<QTcpSocket *> clients = m_connections.keys();
    for (QTcpSocket *client : clients) {
        // Cut off first, so that deleting an open socket cannot run the disconnected handler,
        // which would change m_connections and call deleteLater on a socket already being
        // destroyed.
        client->disconnect(this);
        delete client;
    }
}

bool DavProxy::listen()
{
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QUrl DavProxy::relayed(const QUrl &url) const
{
    // Only the port changes. It is known once listen() has succeeded, so call that first.
    QUrl through = url;
    through.setPort(m_server.serverPort());
    return through;
}

// A new call replaces the earlier setting; the counts are not added up.
void DavProxy::cutNextAnswers(const QByteArray &verb, const QByteArray &marker, int afterBytes, int times)
{
    m_cutVerb = verb;
    m_cutMarker = marker;
    m_cutAfter = afterBytes;
    m_cutsLeft = times;
}

void DavProxy::accept()
{
    while (QTcpSocket *client = m_server.nextPendingConnection()) {
        m_connections.insert(client, {});
        connect(client, &QTcpSocket::readyRead, this, [this, client] {
            m_connections[client].buffer += client->readAll();
            serve(client);
        });
        connect(client, &QTcpSocket::disconnected, this, [this, client] {
            m_connections.remove(client);
            client->deleteLater();
        });
    }
}

void DavProxy::serve(QTcpSocket *client)
{
    Connection &connection = m_connections[client];
    // Later requests stay in the buffer until the running one is answered.
    if (connection.busy)
        return;
    QList<QByteArray> lines;
    const int bodyStart = splitHead(connection.buffer, &lines);
    if (bodyStart < 0 || lines.isEmpty())
        return;
    // A request without Content-Length gives 0 here, and so an empty body.
    const int length = headerValue(lines, "Content-Length").toInt();
    if (connection.buffer.size() < bodyStart + length)
        return;
    const QByteArray body = connection.buffer.mid(bodyStart, length);
    connection.buffer.remove(0, bodyStart + length);
    QList<QByteArray> requestLine = lines.takeFirst().split(' ');
    const QByteArray verb = requestLine.value(0);

    // The client may go away while the server works; the pointer is then null and the answer is
    // dropped.
    QPointer<QTcpSocket> back(client);
    auto reply = [this, back](const QByteArray &answer) {
        if (!back)
            return;
        m_connections[back].busy = false;
        back->write(answer);
        // A further request may already lie whole in the buffer, and no readyRead would come for
        // it again.
        serve(back);
    };

    // Refused before the cuts are looked at, so such a request uses none of them up.
    if (hideSyncCollection && verb == "REPORT" && body.contains("sync-collection")) {
        reply(answerOf("HTTP/1.1 403 Forbidden", {"Content-Type: application/xml; charset=utf-8"},
                       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                       "<D:error xmlns:D=\"DAV:\"><D:supported-report/></D:error>"));
        return;
    }

    bool cut = false;
    if (m_cutsLeft > 0 && verb == m_cutVerb && (m_cutMarker.isEmpty() || body.contains(m_cutMarker))) {
        cut = true;
        --m_cutsLeft;
    }

    // The request as HTTP/1.0 on a connection of its own, its answer
    // uncompressed so that the relay can read it.
    if (requestLine.size() == 3)
        requestLine[2] = "HTTP/1.0";
    lines.removeIf([](const QByteArray &line) {
        return isHeader(line, "Connection") || isHeader(line, "Keep-Alive") ||
               isHeader(line, "Accept-Encoding");
    });
    QByteArray request = requestLine.join(' ') + "\r\n";
    for (const QByteArray &line : std::as_const(lines))
        request += line + "\r\n";
    // The client's Content-Length is still among the lines and still fits, the body being passed
    // on unchanged.
    request += "Connection: close\r\n\r\n" + body;

    connection.busy = true;
    auto *server = new QTcpSocket(this);
    auto *answer = new QByteArray;
    connect(server, &QTcpSocket::connected, server, [server, request] { server->write(request); });
    connect(server, &QTcpSocket::readyRead, server, [server, answer] { *answer += server->readAll(); });
    // The server closing its connection marks the end of the answer, so nothing is passed on
    // before this.
    connect(server, &QTcpSocket::disconnected, this, [=, this] {
        *answer += server->readAll();
        const QByteArray whole = rewriteAnswer(verb, *answer);
        delete answer;
        server->deleteLater();
        if (!cut) {
            reply(whole);
            return;
        }
        ++m_cutsDone;
        if (back) {
            m_connections[back].busy = false;
            // The bytes are counted from the status line, head included: a small number cuts
            // within the headers. Content-Length still names the full body, so the client can tell
            // that some is missing.
            back->write(whole.left(m_cutAfter));
            back->disconnectFromHost();
        }
    });
    server->connectToHost(QHostAddress::LocalHost, m_serverPort);
}

QByteArray DavProxy::rewriteAnswer(const QByteArray &verb, const QByteArray &answer) const
{
    QList<QByteArray> lines;
    const int bodyStart = splitHead(answer, &lines);
    if (bodyStart < 0 || lines.isEmpty())
        return answerOf("HTTP/1.1 502 Bad Gateway", {}, {});
    QByteArray statusLine = lines.takeFirst();
    if (statusLine.startsWith("HTTP/1.0"))
        statusLine.replace(0, 8, "HTTP/1.1");
    QByteArray body = answer.mid(bodyStart);
    if (hideSyncCollection && verb == "PROPFIND") {
        // Matches the element with any prefix or none, empty or holding text: both <D:sync-token/>
        // and <sync-token>abc</sync-token> are taken out.
        static const QRegularExpression token(
            QStringLiteral("<([\\w.-]+:)?sync-token(\\s[^>]*)?(/>|>[^<]*</([\\w.-]+:)?sync-token\\s*>)"));
        body = QString::fromUtf8(body).remove(token).toUtf8();
    }
    return answerOf(statusLine, lines, body);
}
