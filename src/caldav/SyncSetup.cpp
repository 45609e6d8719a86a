/*
 * Loads and saves the sync account in a QSettings store as plain texts and converts certificate
 * fingerprints between bytes and readable hex. On load each text passes through a small reader
 * that turns unusable input into an empty or default value, so a damaged file never makes loading
 * fail. Saving applies the same limits to the interval and the certificate, so what is written
 * reads back unchanged. The functions keep no state of their own.
 */
#include "caldav/SyncSetup.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>

namespace {

constexpr int DefaultInterval = 15;
constexpr int Sha256Size = 32;

const QString Group = QStringLiteral("Sync");
const QString ServerKey = QStringLiteral("Sync/Server");
const QString UserKey = QStringLiteral("Sync/User");
const QString CalendarKey = QStringLiteral("Sync/Calendar");
const QString CalendarNameKey = QStringLiteral("Sync/CalendarName");
const QString IntervalKey = QStringLiteral("Sync/IntervalMinutes");
const QString EnabledKey = QStringLiteral("Sync/Enabled");
const QString CertificateKey = QStringLiteral("Sync/TrustedCertificate");

QString text(const QSettings &store, const QString &key)
{
    const QVariant value = store.value(key);
    // The ini format splits an unquoted value at its commas.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

// Text without a scheme, such as "example.org/dav", parses as a relative URL and gives an empty
// QUrl, as malformed text does.
QUrl address(const QString &stored)
{
    const QUrl url(stored.trimmed(), QUrl::StrictMode);
    return url.isValid() && !url.isRelative() ? url : QUrl();
}

// " 30 " gives 30, while "0", "1441" and "abc" all give 15.
int interval(const QString &stored)
{
    bool ok = false;
    const int minutes = stored.trimmed().toInt(&ok);
    return ok && minutes >= 1 && minutes <= 1440 ? minutes : DefaultInterval;
}

} // namespace

// Neither the server address nor the enabled flag counts here: a complete setup can still be
// switched off.
bool SyncSetup::isComplete() const
{
    return calendar.isValid() && !calendar.isEmpty() && !user.isEmpty();
}

namespace SyncSetupStore {

SyncSetup load(const QSettings &store)
{
    SyncSetup setup;
    setup.server = address(text(store, ServerKey));
    setup.user = text(store, UserKey);
    setup.calendar = address(text(store, CalendarKey));
    setup.calendarName = text(store, CalendarNameKey);
    setup.intervalMinutes = interval(text(store, IntervalKey));
    // Only the exact text "True" switches sync on; "true" or "1" reads as off.
    setup.enabled = text(store, EnabledKey) == QLatin1String("True");
    setup.trustedCertificate = fromFingerprint(text(store, CertificateKey));
    return setup;
}

void save(QSettings &store, const SyncSetup &setup)
{
    // Stored as texts, as the [General] settings are, so the file shows them.
    store.setValue(ServerKey, setup.server.toString(QUrl::FullyEncoded));
    store.setValue(UserKey, setup.user);
    store.setValue(CalendarKey, setup.calendar.toString(QUrl::FullyEncoded));
    store.setValue(CalendarNameKey, setup.calendarName);
    store.setValue(IntervalKey, QString::number(setup.intervalMinutes >= 1 && setup.intervalMinutes <= 1440
                                                    ? setup.intervalMinutes
                                                    : DefaultInterval));
    store.setValue(EnabledKey, setup.enabled ? QStringLiteral("True") : QStringLiteral("False"));
    // Any other length is stored as empty text, which load turns back into an empty array.
    store.setValue(CertificateKey, setup.trustedCertificate.size() == Sha256Size
                                       ? fingerprintText(setup.trustedCertificate)
                                       : QString());
}

QString stateStorePath(const QString &schedulePath)
{
    return QFileInfo(schedulePath).dir().filePath(QStringLiteral("CalSync.sqlite"));
}

// The bytes 0x0A 0xFF become "0A:FF"; 32 bytes give 95 characters.
QString fingerprintText(const QByteArray &sha256)
{
    return QString::fromLatin1(sha256.toHex(':').toUpper());
}

QByteArray fromFingerprint(const QString &text)
{
    QString hex;
    for (const QChar c : text) {
        if (c == QLatin1Char(':') || c.isSpace())
            continue;
        // QByteArray::fromHex skips characters that are not hex digits, so they have to be refused
        // here, or a text with stray letters could still pass.
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
              (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
              (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return {};
        hex.append(c);
    }
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    // The digits are counted, not the bytes: 64 are needed, so "AB:CD" with its 4 gives an empty
    // array.
    return hex.size() == 2 * Sha256Size ? bytes : QByteArray();
}

} // namespace SyncSetupStore
