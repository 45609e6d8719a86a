#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

// An HTTP relay on this machine between the engine and a real server, for
// what a server does to a client that no server can be asked to do on cue:
// drop the connection in the middle of an answer, or stop offering the
// sync-collection report. It runs on the test's own thread: the engine's
// client waits for each answer in an event loop, which serves the relay too.
//
// Each request goes on to the server over a connection of its own (HTTP/1.0,
// so the answer comes whole and unchunked), and the answer comes back over
// the client's connection, which stays open.
class DavProxy : public QObject
{
public:
    explicit DavProxy(quint16 serverPort);
    ~DavProxy() override;

    bool listen();
    // The same address through the relay.
    QUrl relayed(const QUrl &url) const;

    // A server without RFC 6578: the report is refused as unsupported
    // (403 DAV:supported-report) and no sync-token property is given.
    bool hideSyncCollection = false;

    // The next requests (this many) with this verb whose body holds marker
    // (any body when empty) reach the server, and each answer is cut after
    // this many bytes, the connection dropped.
    void cutNextAnswers(const QByteArray &verb, const QByteArray &marker, int afterBytes, int times = 1);
    int cutsDone() const { return m_cutsDone; }

private:
    struct Connection
    {
        QByteArray buffer; // what the client sent and the relay has not yet passed on
        bool busy = false; // a request of it is with the server
    };

    void accept();
    void serve(QTcpSocket *client);
    QByteArray rewriteAnswer(const QByteArray &verb, const QByteArray &answer) const;

    quint16 m_serverPort;
    QTcpServer m_server;
    QHash<QTcpSocket *, Connection> m_connections;
    QByteArray m_cutVerb;
    QByteArray m_cutMarker;
    int m_cutAfter = 0;
    int m_cutsLeft = 0;
    int m_cutsDone = 0;
};
