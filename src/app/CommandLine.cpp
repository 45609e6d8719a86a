/*
 * Turns the arguments into one command and carries it out, giving back an exit status. Parsing
 * comes first and refuses a bad line as a whole; help and version are answered next, before the
 * lock is taken. The remaining commands run while the lock is held: the two sync commands go to
 * SyncCommands with the settings, export and import to a Run that loads the schedule file into a
 * table. Results go to one stream and messages to the other, so that an export to standard output
 * stays a clean calendar file.
 */
#include "app/CommandLine.h"

#include "app/SyncCommands.h"
#include "caldav/SyncSetup.h"

#include "ical/IcsExport.h"
#include "ical/IcsFile.h"
#include "ical/IcsImport.h"
#include "ical/IcsReport.h"
#include "platform/Clock.h"
#include "platform/SingleInstanceLock.h"
#include "schedule/BoundedFileRead.h"
#include "schedule/ScheduleFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

enum class Command { Help, Version, ExportIcs, ImportIcs, SyncSetup, Sync };

// What parse() hands to run(): either command is set, or error is. After a refusal the other
// fields may still hold what was read before it, so command has to be tested first.
struct Parsed
{
    std::optional<Command> command;
    QString file; // the iCalendar file, or the server's address for --sync-setup
    QString user;
    QString calendar;
    QString certificate;
    QStringList setupOptions; // those given, which only --sync-setup takes
    QString error;            // set when the arguments name no command
};

const QString ExportOption = u"--export-ics"_s;
const QString ImportOption = u"--import-ics"_s;
const QString SyncSetupOption = u"--sync-setup"_s;
const QString SyncOption = u"--sync"_s;
const QString UserOption = u"--user"_s;
const QString CalendarOption = u"--calendar"_s;
const QString CertificateOption = u"--accept-certificate"_s;

// What an option that takes a value lacks when it has none.
QString missingValue(const QString &option)
{
    if (option == SyncSetupOption)
        return u"%1 にはサーバーのアドレスが要ります。"_s.arg(option);
    if (option == UserOption)
        return u"%1 にはユーザー名が要ります。"_s.arg(option);
    if (option == CalendarOption)
        return u"%1 にはカレンダーの名前か new が要ります。"_s.arg(option);
    if (option == CertificateOption)
        return u"%1 には証明書の SHA-256 フィンガープリントが要ります。"_s.arg(option);
    // Export and import are left, and both take a file name.
    return u"%1 にはファイル名が要ります。"_s.arg(option);
}

// Goes through the arguments once, trying each as a setup option and then as a command. Checks
// that need the whole line wait until after the loop, because setup options may stand before their
// command.
Parsed parse(const QStringList &arguments)
{
    Parsed parsed;
    // Drops a command already accepted from an earlier argument, so that a later mistake leaves
    // nothing to run.
    const auto refuse = [&parsed](const QString &error) {
        parsed.command.reset();
        parsed.error = error;
        return parsed;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // The options of --sync-setup, before or after it.
        bool setupOption = false;
        // The argument stays bound to the option word even after i moves on to its value, so the
        // value is not itself matched against the remaining options. With "--user --calendar x"
        // the user is "--calendar", and "x" is then refused as unknown.
        for (const auto &[option, field] :
             {std::pair{UserOption, &Parsed::user}, std::pair{CalendarOption, &Parsed::calendar},
              std::pair{CertificateOption, &Parsed::certificate}}) {
            QString value;
            if (argument == option) {
                if (i + 1 >= arguments.size())
                    return refuse(missingValue(option));
                value = arguments[++i];
            } else if (argument.startsWith(option + u'=')) {
                // For "--user=ann" the option has 6 characters, so the value starts at index 7:
                // "ann".
                value = argument.mid(option.size() + 1);
            } else {
                continue;
            }
            // An empty value is refused here, which lets the checks after the loop read an empty
            // field as an option not given.
            if (value.isEmpty())
                return refuse(missingValue(option));
            // An option given twice keeps its last value.
            parsed.*field = value;
            parsed.setupOptions << option;
            setupOption = true;
        }
        if (setupOption)
            continue;
        // Kept apart from parsed until the checks below have passed; they still need to see the
        // command of an earlier argument.
        std::optional<Command> command;
        QString file;
        bool takesFile = false;
        if (argument == u"--help" || argument == u"-h") {
            command = Command::Help;
        } else if (argument == u"--version") {
            command = Command::Version;
        } else if (argument == SyncOption) {
            command = Command::Sync;
        } else {
            // Each of these takes its value as the next argument or after "=". "--sync" was
            // compared whole above, so "--sync-setup" gets this far, while "--sync=x" matches
            // nothing and is refused.
            for (const auto &[option, kind] :
                 {std::pair{ExportOption, Command::ExportIcs}, std::pair{ImportOption, Command::ImportIcs},
                  std::pair{SyncSetupOption, Command::SyncSetup}}) {
                if (argument == option) {
                    command = kind;
                    takesFile = true;
                    if (i + 1 >= arguments.size())
                        return refuse(missingValue(option));
                    // Taken as it stands, even with a leading dash, so that "-" can name standard
                    // output.
                    file = arguments[++i];
                } else if (argument.startsWith(option + u'=')) {
                    command = kind;
                    takesFile = true;
                    file = argument.mid(option.size() + 1);
                }
            }
        }
        // A bare word, such as a file name without its option, ends here too.
        if (!command)
            return refuse(u"分からない引数です: %1"_s.arg(argument));
        // Holds for the same command given twice as well.
        if (parsed.command)
            return refuse(u"コマンドは一度に一つだけです: %1"_s.arg(argument));
        // "--export-ics=" is cut at the "=" so that the message names the option alone; an
        // argument without "=" comes through whole.
        if (takesFile && file.isEmpty())
            return refuse(missingValue(argument.section(u'=', 0, 0)));
        parsed.command = command;
        parsed.file = file;
    }
    // Reached with no arguments, or with setup options alone.
    if (!parsed.command)
        return refuse(u"コマンドがありません。"_s);
    if (*parsed.command != Command::SyncSetup && !parsed.setupOptions.isEmpty())
        return refuse(u"%1 は %2 と一緒に使います。"_s.arg(parsed.setupOptions.first(), SyncSetupOption));
    if (*parsed.command == Command::SyncSetup) {
        if (parsed.user.isEmpty())
            return refuse(u"%1 には %2 名前 が要ります。"_s.arg(SyncSetupOption, UserOption));
        // A certificate is optional, but one that does not convert is refused here, before the
        // lock or the password is asked for. run() converts it again for the request.
        if (!parsed.certificate.isEmpty() && SyncSetupStore::fromFingerprint(parsed.certificate).isEmpty())
            return refuse(u"%1 には SHA-256 のフィンガープリント（AB:CD:... と 32 組）が要ります: %2"_s.arg(
                CertificateOption, parsed.certificate));
    }
    return parsed;
}

// The exit statuses in the text repeat the values of CommandLine::ExitCode and have to change with
// them.
QString helpText(const QString &schedulePath)
{
    return u"使い方: kumomado [コマンド]\n"
           u"コマンドがなければカレンダーを起動します。\n"
           u"\n"
           u"コマンド:\n"
           u"  --export-ics FILE   予定をすべて iCalendar (RFC 5545) のファイル FILE に書き出します。\n"
           u"                      FILE が - なら標準出力に書き出します。\n"
           u"  --import-ics FILE   iCalendar のファイル FILE の予定を予定ファイルに取り込みます。\n"
           u"                      既にある予定（日付と内容が同じもの）は加えません。\n"
           u"                      取り込まなかった予定（毎週の繰り返しなど）と、取り込んだ予定から\n"
           u"                      落としたもの（説明、場所など）は、数えて標準エラーに並べます。\n"
           u"  --sync-setup URL --user 名前 [--calendar 名前|new] [--accept-certificate 指紋]\n"
           u"                      CalDAV サーバー URL のカレンダーとの同期を設定します。パスワードは\n"
           u"                      標準入力から一行読み、デスクトップのキーリングに保存します。\n"
           u"                      カレンダーは表示名で選び、new なら「Kumomado」を作ります。\n"
           u"  --sync              設定したカレンダーと予定ファイルを一度同期し、動いた予定を表示します。\n"
           u"  --version           バージョンを表示します。\n"
           u"  -h, --help          この説明を表示します。\n"
           u"\n"
           u"どのコマンドもウィンドウを開かず、カレンダーが起動中なら何もせずに終わります。\n"
           u"予定ファイル: %1\n"
           u"\n"
           u"終了状態: 0 成功、1 失敗（読めない・書けない・iCalendar でないファイル、同期の失敗）、\n"
           u"          2 カレンダーが起動中、64 使い方の誤り。\n"_s.arg(
               QDir::toNativeSeparators(schedulePath));
}

// Writes lines of text, each ending in a line feed.
void say(QIODevice &device, const QString &text)
{
    QString line = text;
    line.replace(u"\r\n"_s, u"\n"_s);
    if (!line.endsWith(u'\n'))
        line += u'\n';
    device.write(line.toUtf8());
}

// The prefix stands only before the first line of a text with several.
void complain(QIODevice &err, const QString &text)
{
    say(err, u"kumomado: "_s + text);
}

struct CalIniWithAdded
{
    QByteArray bytes;
    bool rewritten = false; // the table as the save writes it, not the file with records added
};

// Cal.ini as it was with the records from firstAdded on at its end, so that
// an import keeps every entry it does not touch, those the calendar drops on
// loading included. Where that would not read back as the table (a damaged
// last record that runs on into them), the table as the save writes it.
CalIniWithAdded calIniWithAdded(QByteArray calIni, const ScheduleTable &table, int firstAdded)
{
    // Holds only the new records, so that their bytes can be put after the untouched file. Free
    // slots in the range are passed over.
    ScheduleTable added;
    for (int i = firstAdded; i < table.walkEnd(); ++i) {
        if (!table.at(i).isFree())
            added.append(table.at(i));
    }
    // A last line without a line end would otherwise run together with the first new record. An
    // empty file needs no separator.
    if (!calIni.isEmpty() && !calIni.endsWith('\n'))
        calIni += "\r\n";
    calIni += ScheduleFile::toBytes(added);
    ScheduleTable check;
    ScheduleFile::loadFromBytes(check, calIni);
    // Both tables are compared as the save writes them, so entries that loading drops from the old
    // bytes do not count as a difference.
    const QByteArray whole = ScheduleFile::toBytes(table);
    if (ScheduleFile::toBytes(check) == whole)
        return {calIni, false};
    return {whole, true};
}

// Export and import on one schedule file. It keeps references to the environment and both streams,
// which must outlive it; run() creates it with the lock already held.
class Run
{
public:
    Run(const CommandLine::Environment &environment, QIODevice &out, QIODevice &err)
        : m_schedulePath(environment.schedulePath.isEmpty() ? ScheduleFile::defaultPath()
                                                            : environment.schedulePath),
          m_environment(environment), m_out(out), m_err(err)
    {}

    int exportTo(const QString &file)
    {
        ScheduleTable table;
        int fifthWeek = 0;
        if (!load(table, [&fifthWeek](const QString &) { ++fifthWeek; }))
            return CommandLine::Failure;
        // Cal.ini is only read: such entries stay in it as they are.
        if (fifthWeek > 0)
            complain(m_err,
                     u"第５週の予定 %1 件は表せないため、書き出していません（予定ファイルにはそのまま残って"
                     u"います）。"_s.arg(fifthWeek));
        const IcsExport::Result result = IcsExport::exportTable(table, m_environment.clock.now());
        const QString summary = IcsReport::exportSummary(result);
        if (file == u"-") {
            // Anything but the full length fails, a partial write as well as the -1 of an error.
            if (m_out.write(result.bytes) != result.bytes.size()) {
                complain(m_err, u"標準出力に書き出せません: %1"_s.arg(m_out.errorString()));
                return CommandLine::Failure;
            }
            // Standard output holds the calendar itself.
            say(m_err, summary);
            return CommandLine::Success;
        }
        if (const QString error = IcsFile::write(file, result.bytes); !error.isEmpty()) {
            complain(m_err, error);
            return CommandLine::Failure;
        }
        say(m_out, u"%1（%2）"_s.arg(summary, QDir::toNativeSeparators(file)));
        return CommandLine::Success;
    }

    // Reads and checks everything before it writes: until the new bytes are ready, each failure
    // returns with the schedule file unchanged.
    int importFrom(const QString &file)
    {
        const IcsFile::ReadResult read = IcsFile::read(file);
        if (!read.ok) {
            complain(m_err, read.error);
            return CommandLine::Failure;
        }
        // The table finds the entries already there; the file itself is kept
        // as it is, entries the calendar would drop on loading and all, and
        // only the new records are added at its end.
        ScheduleTable table;
        // Held back for now: these entries are lost only if the file is rewritten from the table.
        QStringList fifthWeek;
        if (!load(table, [&fifthWeek](const QString &message) { fifthWeek << message; }))
            return CommandLine::Failure;
        QByteArray calIni;
        // A second reading, for the raw bytes the table does not keep. Without a file calIni stays
        // empty, and the import creates one.
        if (QFileInfo::exists(m_schedulePath)) {
            const BoundedFileRead::Result current =
                BoundedFileRead::read(m_schedulePath, ScheduleFile::MaxFileBytes);
            if (!current.ok) {
                complain(m_err, u"予定ファイル %1 を読み込めません: %2"_s.arg(
                                    QDir::toNativeSeparators(m_schedulePath), current.error));
                return CommandLine::Failure;
            }
            calIni = current.bytes;
        }
        // Has to be taken before the import: it marks where the new records begin.
        const int before = table.walkEnd();
        const IcsImport::Result result = IcsImport::importInto(table, read.bytes);
        if (!result.ok) {
            complain(m_err, u"%1: %2 予定ファイルは変えていません。"_s.arg(QDir::toNativeSeparators(file),
                                                                           result.error));
            return CommandLine::Failure;
        }
        // When every entry was there already, the file is not written at all.
        if (result.added > 0) {
            const CalIniWithAdded written = calIniWithAdded(calIni, table, before);
            QDir().mkpath(QFileInfo(m_schedulePath).absolutePath());
            if (const QString error = IcsFile::write(m_schedulePath, written.bytes); !error.isEmpty()) {
                complain(m_err, error);
                return CommandLine::Failure;
            }
            // Written whole, the file no longer holds what loading dropped.
            if (written.rewritten) {
                for (const QString &message : fifthWeek)
                    complain(m_err, message);
            }
        }
        say(m_out,
            u"%1（%2）"_s.arg(IcsReport::importSummary(result), QDir::toNativeSeparators(m_schedulePath)));
        // Entries left out are listed but do not make the import fail.
        if (const QString omissions = IcsReport::omissions(result); !omissions.isEmpty())
            say(m_err, omissions);
        return CommandLine::Success;
    }

private:
    // The calendar's own reading of Cal.ini: a missing file is an empty
    // table; one that cannot be read stops the command, so that an import
    // never writes over it.
    bool load(ScheduleTable &table, const std::function<void(const QString &)> &fifthWeekDropped)
    {
        ScheduleFile::LoadCallbacks callbacks;
        callbacks.fifthWeekDropped = fifthWeekDropped;
        const ScheduleFile::LoadResult loaded =
            ScheduleFile::LoadScheduleFile(table, m_schedulePath, callbacks);
        if (loaded.readFailed) {
            complain(m_err, u"予定ファイル %1 を読み込めません: %2"_s.arg(
                                QDir::toNativeSeparators(m_schedulePath), loaded.error));
            return false;
        }
        return true;
    }

    QString m_schedulePath;
    const CommandLine::Environment &m_environment;
    QIODevice &m_out;
    QIODevice &m_err;
};

} // namespace

// Looks at the raw first argument only, so no application object is needed. "-platform offscreen
// --help" therefore starts the calendar.
bool CommandLine::isCommand(int argc, char **argv)
{
    if (argc < 2)
        return false;
    const QByteArrayView first(argv[1]);
    return first == "-h" || first.startsWith("--");
}

int CommandLine::run(const QStringList &arguments, const Environment &environment, QIODevice &out,
                     QIODevice &err)
{
    const Parsed parsed = parse(arguments);
    if (!parsed.command) {
        complain(err, parsed.error);
        complain(err, u"使い方は kumomado --help で表示します。"_s);
        return UsageError;
    }
    if (*parsed.command == Command::Help) {
        say(out, helpText(environment.schedulePath.isEmpty() ? ScheduleFile::defaultPath()
                                                             : environment.schedulePath));
        return Success;
    }
    if (*parsed.command == Command::Version) {
        say(out, u"kumomado "_s + QLatin1StringView(KUMOMADO_VERSION));
        return Success;
    }

    // Lives until run() returns, so the lock covers the whole command, a sync included.
    SingleInstanceLock lock(environment.lockPath);
    if (!lock.tryLock()) {
        complain(err, u"カレンダーが起動中なので、何もしませんでした。予定ファイルはカレンダーの終了時に書き"
                      u"直されるため、"
                      u"カレンダーを終了してからもう一度実行してください。"_s);
        return CalendarRunning;
    }
    const QString schedulePath =
        environment.schedulePath.isEmpty() ? ScheduleFile::defaultPath() : environment.schedulePath;
    if (*parsed.command == Command::SyncSetup || *parsed.command == Command::Sync) {
        // Kumomado.conf, which the calendar writes when it ends.
        QSettings settings(u"Sorano"_s, u"Kumomado"_s);
        if (*parsed.command == Command::Sync)
            return SyncCommands::sync(settings, schedulePath, out, err);
        QString password;
        // Asked for only once the arguments and the lock are in order. An empty line is refused
        // like a failed read.
        if (!SyncCommands::readPasswordFromStandardInput(password) || password.isEmpty()) {
            complain(err,
                     u"パスワードを標準入力から一行で渡してください（コマンドの引数には書きません）。"_s);
            return Failure;
        }
        // Strict parsing leaves a malformed address invalid instead of correcting it; setup()
        // receives it as it is.
        const SyncCommands::SetupRequest request{QUrl(parsed.file, QUrl::StrictMode), parsed.user,
                                                 parsed.calendar,
                                                 SyncSetupStore::fromFingerprint(parsed.certificate)};
        return SyncCommands::setup(request, password, settings, out, err);
    }
    Run run(environment, out, err);
    return *parsed.command == Command::ExportIcs ? run.exportTo(parsed.file) : run.importFrom(parsed.file);
}

int CommandLine::runForProcess()
{
    QFile out;
    QFile err;
    if (!out.open(stdout, QIODevice::WriteOnly) || !err.open(stderr, QIODevice::WriteOnly))
        return Failure;
    // Environment keeps a reference to the clock, so it needs a name that outlives the call.
    const SystemClock clock;
    // mid(1) drops the program name; the two empty paths select the user's own schedule file and
    // lock.
    const int status = run(QCoreApplication::arguments().mid(1), Environment{clock, {}, {}}, out, err);
    out.flush();
    err.flush();
    return status;
}
