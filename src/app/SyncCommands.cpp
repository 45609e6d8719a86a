/*
 * Sets up and runs the calendar sync from the command line, reporting on the two devices the
 * caller passes and through the returned code. setup() checks the address, looks for calendars,
 * settles on one, stores the password in the keyring and only then writes the settings. sync()
 * reads both back, loads the schedule file, lets the engine change the table in memory, saves the
 * file and commits the engine's record last. Either one returns at its first failure, so the steps
 * after it never run.
 */
#include "app/SyncCommands.h"

#include "caldav/CalDavDiscovery.h"
#include "caldav/CalDavSync.h"
#include "caldav/DavClient.h"
#include "caldav/SyncSetup.h"
#include "caldav/SyncStateStore.h"
#include "platform/Keyring.h"
#include "schedule/ScheduleFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace SyncCommands {

namespace {

constexpr int Success = 0;
constexpr int Failure = 1;
const QString NewCalendar = u"new"_s;
const QString NewCalendarName = u"Kumomado"_s;

// Adds the newline only where the text lacks one, so callers may pass text with or without it.
void say(QIODevice &device, const QString &text)
{
    device.write((text.endsWith(u'\n') ? text : text + u'\n').toUtf8());
}

void complain(QIODevice &err, const QString &text)
{
    say(err, u"kumomado: "_s + text);
}

// A refused certificate: its fingerprint and how to accept it.
void tellCertificate(QIODevice &err, const QByteArray &fingerprint)
{
    // Empty means the failure had nothing to do with a certificate, so callers may call this after
    // any failed connection.
    if (fingerprint.isEmpty())
        return;
    complain(err, u"この証明書を信頼するなら、確かめたうえで --accept-certificate %1 を付けて kumomado "
                  u"--sync-setup をもう一度実行してください。"_s.arg(
                      SyncSetupStore::fingerprintText(fingerprint)));
}

QString calendarList(const QList<CalDavDiscovery::Calendar> &calendars)
{
    QStringList lines;
    // Both values go into one arg() call, so a display name that itself contains %2 is left as it
    // is.
    for (const CalDavDiscovery::Calendar &calendar : calendars)
        lines << u"  %1 (%2)"_s.arg(calendar.displayName, calendar.url.toString());
    return lines.join(u'\n');
}

} // namespace

int setup(const SetupRequest &request, const QString &password, QSettings &settings, QIODevice &out,
          QIODevice &err)
{
    // isValid() alone is not enough: an address typed without a scheme can still be a valid QUrl,
    // but its scheme() is empty and it is refused here.
    if (!request.server.isValid() ||
        (request.server.scheme() != u"https"_s && request.server.scheme() != u"http"_s) ||
        request.server.host().isEmpty()) {
        complain(err, u"サーバーのアドレスは https:// で始まる URL で指定してください: %1"_s.arg(
                          request.server.toString()));
        return Failure;
    }
    // On a first try acceptedCertificate is empty; if discovery then refuses the certificate, its
    // fingerprint is shown, and the user passes it in on the second call.
    DavClient client(DavAccount(request.server, request.user, password, request.acceptedCertificate));
    const CalDavDiscovery::Result found = CalDavDiscovery::discover(client, request.server);
    if (!found.ok) {
        complain(err, u"サーバーに接続できませんでした: %1"_s.arg(found.error));
        tellCertificate(err, found.untrustedCertificate);
        return Failure;
    }

    CalDavDiscovery::Calendar chosen;
    // Tested before the display names, so "new" always creates a calendar, even when the server
    // lists one of that name.
    if (request.calendar == NewCalendar) {
        QString error;
        chosen.url = CalDavDiscovery::createCalendar(client, found.home, NewCalendarName, &error);
        chosen.displayName = NewCalendarName;
        if (!chosen.url.isValid()) {
            complain(err, u"カレンダー「%1」を作れませんでした: %2"_s.arg(NewCalendarName, error));
            return Failure;
        }
    } else if (!request.calendar.isEmpty()) {
        for (const CalDavDiscovery::Calendar &calendar : found.calendars) {
            if (calendar.displayName == request.calendar)
                chosen = calendar;
        }
        // chosen starts with an invalid URL, which here means that no name matched.
        if (!chosen.url.isValid()) {
            complain(err, u"カレンダー「%1」はありません。あるカレンダー:\n%2"_s.arg(
                              request.calendar, calendarList(found.calendars)));
            return Failure;
        }
    } else if (found.calendars.size() == 1) {
        chosen = found.calendars.first();
    } else if (found.calendars.isEmpty()) {
        complain(err, u"予定を入れられるカレンダーがありません。--calendar new で「%1」を作れます。"_s.arg(
                          NewCalendarName));
        return Failure;
    } else {
        complain(err, u"カレンダーがいくつかあります。--calendar 名前 で選んでください:\n%1"_s.arg(
                          calendarList(found.calendars)));
        return Failure;
    }

    // The user is there: the keyring may first ask for a password of its own.
    const Keyring::Result stored =
        Keyring::storePassword(request.user, request.server, password, Keyring::PromptTimeoutMs);
    // Returning before the settings are touched keeps the message true: they are unchanged.
    if (!stored.ok) {
        complain(err, u"パスワードをキーリングに保存できませんでした。設定は変えていません: %1"_s.arg(
                          stored.error));
        return Failure;
    }

    // Filled from scratch, not from the stored setup, so a repeated setup starts again at 15
    // minutes and enabled.
    SyncSetup setup;
    setup.server = request.server;
    setup.user = request.user;
    setup.calendar = chosen.url;
    setup.calendarName = chosen.displayName;
    setup.intervalMinutes = 15;
    setup.enabled = true;
    setup.trustedCertificate = request.acceptedCertificate;
    SyncSetupStore::save(settings, setup);
    // QSettings may put off writing; sync() forces it now, so that status() can report a file that
    // cannot be written.
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        complain(err, u"設定を保存できませんでした: %1"_s.arg(QDir::toNativeSeparators(settings.fileName())));
        return Failure;
    }
    say(out, u"同期を設定しました: カレンダー「%1」(%2)、%3 分ごと。kumomado --sync で今すぐ同期します。"_s
                 .arg(setup.calendarName, setup.calendar.toString())
                 .arg(setup.intervalMinutes));
    return Success;
}

int sync(QSettings &settings, const QString &schedulePath, QIODevice &out, QIODevice &err)
{
    const SyncSetup setup = SyncSetupStore::load(settings);
    // Only completeness is asked for; unlike SyncService::isSetUp(), enabled is not tested here.
    if (!setup.isComplete()) {
        complain(err,
                 u"同期が設定されていません。kumomado --sync-setup URL --user 名前 で設定してください。"_s);
        return Failure;
    }
    const Keyring::Result secret = Keyring::readPassword(setup.user, setup.server);
    if (!secret.ok) {
        complain(err, u"キーリングからパスワードを読めませんでした: %1"_s.arg(secret.error));
        return Failure;
    }

    ScheduleTable table;
    const ScheduleFile::LoadResult loaded = ScheduleFile::LoadScheduleFile(table, schedulePath);
    // Going on with a table that was not read could make the missing entries look removed here.
    if (loaded.readFailed) {
        complain(err, u"予定ファイル %1 を読み込めません: %2"_s.arg(QDir::toNativeSeparators(schedulePath),
                                                                    loaded.error));
        return Failure;
    }
    // Taken from the loaded table, not from the file, so the comparison after the run shows only
    // what the run changed.
    const QByteArray tableBefore = ScheduleFile::toBytes(table);

    SyncStateStore store;
    if (!store.open(SyncSetupStore::stateStorePath(schedulePath))) {
        complain(err, u"同期の記録を開けません: %1"_s.arg(store.error()));
        return Failure;
    }
    DavClient client(DavAccount(setup.server, setup.user, secret.password, setup.trustedCertificate));
    CalDavSync engine(client, store, setup.calendar);
    const CalDavSync::Report report = engine.run(table);
    if (!report.ok) {
        // What the run took into the table is not saved: the next run
        // brings it again.
        complain(err, u"同期できませんでした: %1"_s.arg(report.error));
        tellCertificate(err, report.untrustedCertificate);
        return Failure;
    }
    // An unchanged table leaves the file unwritten.
    if (ScheduleFile::toBytes(table) != tableBefore) {
        QDir().mkpath(QFileInfo(schedulePath).absolutePath());
        const ScheduleFile::SaveResult saved =
            ScheduleFile::saveScheduleFile(table, schedulePath, loaded.saveMode());
        if (!saved.ok) {
            complain(err, u"予定ファイル %1 を保存できませんでした: %2"_s.arg(
                              QDir::toNativeSeparators(schedulePath), saved.error));
            return Failure;
        }
    }
    // Must follow the save: if the save fails, nothing pulled is recorded and the next run takes
    // it again. The other way round, the record could name events the file does not hold.
    if (!engine.commitPulled()) {
        complain(err, u"同期の記録を書き込めませんでした: %1"_s.arg(store.error()));
        return Failure;
    }

    say(out, u"同期しました（カレンダー「%1」）: 送った予定 %2 件、サーバーで書き換え %3 件、サーバーで削除 "
             u"%4 件、"
             u"受け取った予定 %5 件、こちらで削除 %6 件。"_s.arg(setup.calendarName)
                 .arg(report.uploaded)
                 .arg(report.updatedThere)
                 .arg(report.deletedThere)
                 .arg(report.pulled)
                 .arg(report.removedHere));
    // Prints the title and then each name on its own line, indented by two spaces; an empty list
    // prints nothing.
    const auto list = [&out](const QString &title, const QStringList &names) {
        if (!names.isEmpty())
            say(out, title + u'\n' + u"  "_s + names.join(u"\n  "_s));
    };
    list(u"両方で変更されていたため、サーバーの予定を残し、こちらの変更を別の予定として送ったもの:"_s,
         report.conflicts);
    list(u"こちらで削除したがサーバーで変更されていたため、戻したもの:"_s, report.broughtBack);
    list(u"カレンダーでは表せないため、サーバーにそのまま残したもの（毎週の繰り返しなど）:"_s,
         report.untouched);
    return Success;
}

bool readPasswordFromStandardInput(QString &password)
{
    // Piped input gets neither the prompt nor any change of terminal mode.
    const bool terminal = isatty(STDIN_FILENO) == 1;
    termios saved{};
    if (terminal) {
        std::fputs("パスワード: ", stderr);
        std::fflush(stderr);
        if (tcgetattr(STDIN_FILENO, &saved) == 0) {
            termios quiet = saved;
            // Only the echo goes off; line editing stays. TCSAFLUSH also drops what was typed
            // before the prompt.
            quiet.c_lflag &= ~tcflag_t(ECHO);
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        }
    }
    std::string line;
    const bool read = static_cast<bool>(std::getline(std::cin, line));
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        // The user's Enter was not echoed, so the line is ended here.
        std::fputs("\n", stderr);
    }
    // getline() removes only the \n: a piped "abc\r\n" arrives as "abc\r" and becomes "abc".
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    password = QString::fromStdString(line);
    // A bare Enter gives true with an empty password, and "abc" without a newline at the end of
    // input also counts; input that ends at once gives false.
    return read || !line.empty();
}

} // namespace SyncCommands
