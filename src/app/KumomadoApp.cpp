#include "app/KumomadoApp.h"

#include "app/ExitSignalWatcher.h"
#include "app/FirstPaintWatch.h"
#include "app/ScheduleLoadAhead.h"
#include "app/SyncService.h"
#include "caldav/CalDavDiscovery.h"
#include "caldav/DavClient.h"
#include "caldav/SyncSetup.h"
#include "calendar/AlarmTimer.h"
#include "calendar/CalendarAppearanceAdapter.h"
#include "calendar/CalendarCommands.h"
#include "calendar/CalendarFrm.h"
#include "calendar/CalendarMenuFrm.h"
#include "calendar/CalendarMouse.h"
#include "calendar/StartingFrm.h"
#include "calendar/StoredImagePanel.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/JumpDialog.h"
#include "editor/ScheduleEditor.h"
#include "monthlist/MonthList.h"
#include "options/OptionsDialog.h"
#include "platform/Clock.h"
#include "platform/DesktopWindowing.h"
#include "platform/Keyring.h"
#include "platform/MessageBox.h"
#include "platform/QtColorChooser.h"
#include "platform/QtLinkOpener.h"
#include "platform/SingleInstanceLock.h"
#include "schedule/DateRules.h"
#include "schedule/ScheduleFile.h"
#include "settings/SettingsStore.h"
#include "syncsetup/SyncSetupDialog.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSystemTrayIcon>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

namespace {

const QString ProgramTitle = QStringLiteral("Kumomado");

// What waits for the calendar's first frame (the tray icon, the end of the
// splash) comes after this long all the same when the calendar is never
// painted (covered from the start).
constexpr int FirstPaintFallbackMs = 1000;

// The last sync at the exit waits no longer than this; what it did not
// finish runs at the next start.
constexpr int ExitSyncMs = 10000;

QSettings settingsStore()
{
    return QSettings(QStringLiteral("Sorano"), QStringLiteral("Kumomado"));
}

// The running program, for the save at a forced exit.
KumomadoApp *g_running = nullptr;

// When the X server goes away (a session ended by killing it), the toolkit
// ends the process with exit(): the table would be lost without this.
void saveAtForcedExit()
{
    if (g_running)
        g_running->SaveAll(false);
}

void printError(const QString &text)
{
    std::fprintf(stderr, "kumomado: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace

KumomadoApp::KumomadoApp(const AppServices &services, QObject *parent)
    : QObject(parent), m_services(services),
      m_schedulePath(services.scheduleFilePath.isEmpty() ? ScheduleFile::defaultPath()
                                                         : services.scheduleFilePath)
{}

KumomadoApp::~KumomadoApp()
{
    if (g_running == this)
        g_running = nullptr;
    m_alarms.reset();
    m_state.tableEdited = {};
    m_sync.reset();
    m_syncSetup.reset();
    m_options.reset();
    m_appearance.reset();
    m_about.reset();
    m_jump.reset();
    m_editor.reset();
    m_monthList.reset();
    m_mouse.reset();
    m_commands.reset();
    m_calendar.reset();
}

bool KumomadoApp::Main()
{
    if (m_services.watchExitSignals) {
        m_signals = new ExitSignalWatcher(this);
        connect(m_signals, &ExitSignalWatcher::exitRequested, this, &KumomadoApp::exitFromOutside);
    }

    // One copy at a time, decided before anything is loaded or written (a
    // file read ahead is read again if another copy has saved it since).
    m_lock = std::make_unique<SingleInstanceLock>(m_services.lockPath);
    if (!m_lock->tryLock()) {
        // A signal while the user reads this ends the copy at once: it has
        // nothing to save.
        m_refused = true;
        m_services.messages->show(nullptr, MessageBox::Icon::Information, ProgramTitle,
                                  QStringLiteral("既に起動されています"));
        return false;
    }
    if (m_lock->outcome() == SingleInstanceLock::Outcome::Unavailable)
        printError(m_lock->problem());
    // The session manager's quit and any other quit of the application.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { SaveAll(false); });

    SettingsStore::Environment environment;
    environment.screenCanBeRead = m_services.desktop->canReadScreen();
    // Asked only when a font default depends on it: a store that names its
    // fonts needs no font list before the grid is built.
    environment.listFontFamilies = [this] { return m_services.desktop->fontFamilies(); };
    m_state.settings = SettingsStore::LoadSettings(environment);

    // Without ShowTitle no one sees the splash: it is not built at all, and
    // the progress of the start-up goes nowhere.
    if (m_state.settings.ShowTitle) {
        m_splash = std::make_unique<StartingFrm>(*m_services.desktop);
        m_splash->show();
        if (m_state.settings.Transparency && !m_splash->showDesktopThrough())
            copyScreenUnder(m_splash.get(), m_splash->picture());
    }
    m_services.desktop->letEventsRun();
    // An exit asked for during the start-up (a signal while events ran or a
    // message was open) has been carried out where it came: nothing more
    // starts.
    if (m_ending)
        return true;

    // The windows need no entries to be built: built first, they are built
    // while a large Cal.ini is still being read ahead.
    ensureCalendar();
    loadSchedules();
    if (m_ending)
        return true;
    m_alarms->start();
    buildSync();
    // Read once here; from now on the timer reads the clock and hands today on.
    const QDate today = m_services.clock->today();
    m_state.CurrentDay = today.day();

    if (m_state.settings.Transparency) {
        // The tray icon first, so that the copy under the calendar is of the
        // desktop as it will stay.
        m_menu->show();
        // Under a compositing manager the first draw lets the desktop show
        // through instead.
        if (!m_services.desktop->compositorRuns(m_calendar.get()))
            copyScreenUnder(m_calendar.get(), m_calendar->picture());
    }

    m_calendar->drawFrame();
    m_calendar->setToday(today);
    m_calendar->DrawCalendarMonth(DateRules::monthText(today.year(), today.month()));
    if (m_ending)
        return true;
    m_calendar->placeTitle();
    // Without Transparency the tray icon is added once the calendar's first
    // frame is on the screen: the user waits for the calendar, not for the
    // tray.
    auto *afterFirstPaint = new FirstPaintWatch(
        m_calendar->picture(),
        [this] {
            m_splash.reset();
            if (!m_ending && !m_state.settings.Transparency)
                m_menu->show();
            // The first sync once the calendar is on the screen.
            if (!m_ending && m_sync)
                m_sync->start();
        },
        FirstPaintFallbackMs, this);
    m_calendar->show();
    m_calendar->UpdateCalendarZOrder();
    // The splash goes now; later draws have no progress to show. It is
    // taken off the screen at once and destroyed once the calendar shows.
    m_calendar->setProgressCallback({});
    if (m_splash)
        m_splash->hide();
    afterFirstPaint->arm();
    m_calendar->setPanelLive(true);
    m_state.clearDialogFlags();

    if (m_services.watchExitSignals) {
        // Registered last, so that it runs before the toolkit's own statics
        // (first used during the start-up) are torn down.
        static const bool registered = std::atexit(saveAtForcedExit) == 0;
        Q_UNUSED(registered);
        g_running = this;
    }
    return true;
}

void KumomadoApp::loadSchedules()
{
    ScheduleFile::LoadCallbacks callbacks;
    callbacks.progress = [this](int percent) {
        if (m_splash)
            m_splash->setProgress(percent);
    };
    // Told once the table is whole, in the order found: an exit asked for
    // while the user reads one of them saves the table, as any later exit.
    QStringList fifthWeekMessages;
    callbacks.fifthWeekDropped = [&fifthWeekMessages](const QString &message) {
        fifthWeekMessages << message;
    };
    ScheduleFile::LoadResult result;
    if (ScheduleLoadAhead *ahead = m_services.loadAhead;
        ahead && ahead->canTake() && ahead->path() == m_schedulePath) {
        ScheduleLoadAhead::Outcome outcome = ahead->take(callbacks.progress);
        m_state.table = std::move(outcome.table);
        result = outcome.result;
        fifthWeekMessages = std::move(outcome.fifthWeekMessages);
    } else {
        result = ScheduleFile::LoadScheduleFile(m_state.table, m_schedulePath, callbacks);
    }
    // An exit asked for while the file was read ends the program now, with
    // nothing written.
    if (m_ending)
        return;
    m_tableLoaded = true;
    m_scheduleSaveMode = result.saveMode();
    for (const QString &message : std::as_const(fifthWeekMessages)) {
        if (m_ending)
            return;
        tellDuringStartUp(message);
    }
    if (result.readFailed) {
        // Named now, so that the user is told the very name: a name taken
        // by the time of the save gives way to the next one, never to a
        // file kept aside before.
        m_keptAsidePath = ScheduleFile::keptAsidePath(m_schedulePath, m_services.clock->now());
        if (m_ending)
            return;
        tellDuringStartUp(QStringLiteral("予定ファイルを読み込めませんでした。\r\n%1\r\n%2\r\n\r\n"
                                         "予定なしで起動します。終了時に元のファイルは %3 として残されます。")
                              .arg(QDir::toNativeSeparators(m_schedulePath), result.error,
                                   QFileInfo(m_keptAsidePath).fileName()));
    }
}

void KumomadoApp::tellDuringStartUp(const QString &text)
{
    const bool splashUp = m_splash && m_splash->isVisible();
    if (splashUp)
        m_splash->hide();
    m_services.messages->show(nullptr, MessageBox::Icon::Warning, ProgramTitle, text);
    if (splashUp)
        m_splash->show();
}

void KumomadoApp::ensureCalendar()
{
    if (!m_calendar) {
        m_calendar = std::make_unique<CalendarFrm>(m_state, *m_services.desktop, [this](int percent) {
            // The grid is built before the table is in, in less than a
            // frame: the bar shows the loading first, then the draw.
            if (m_splash && m_tableLoaded)
                m_splash->setProgress(percent);
        });
        connect(m_calendar.get(), &CalendarFrm::queryUnload, this, &KumomadoApp::exitFromOutside);
        // Every message goes where the user looks for the program: the
        // calendar's screen.
        m_services.messages->centreOnScreenOf(m_calendar.get());

        // The menu window is loaded with the calendar; its tray icon is
        // added later in the start-up.
        m_menu = std::make_unique<CalendarMenuFrm>();
        connect(m_menu->exitItem(), &QAction::triggered, this, &KumomadoApp::exitFromMenu);
        m_commands = std::make_unique<CalendarCommands>(m_state, *m_menu, *m_calendar, *m_services.messages,
                                                        m_openers, *m_services.desktop);
        m_mouse = std::make_unique<CalendarMouse>(m_state, *m_calendar, *m_commands, *m_services.desktop);

        m_editor =
            std::make_unique<ScheduleEditor>(m_state, *m_calendar, *m_services.messages, *m_services.desktop);
        m_openers.openScheduleEditor = [this](int year, int month, int day) {
            m_editor->OpenScheduleEditor(year, month, day);
        };
        m_jump = std::make_unique<JumpDialog>(m_state, *m_calendar, *m_services.messages, *m_services.clock,
                                              *m_services.desktop);
        m_openers.showJump = [this] { m_jump->show(); };
        m_links = std::make_unique<QtLinkOpener>();
        m_about = std::make_unique<AboutDialog>(m_state, *m_calendar, *m_services.messages, *m_links,
                                                *m_services.desktop);
        m_openers.showAbout = [this] { m_about->show(); };
        m_colorChooser = std::make_unique<QtColorChooser>();
        m_appearance = std::make_unique<CalendarAppearanceAdapter>(m_state, *m_calendar);
        m_options = std::make_unique<OptionsDialog>(
            m_state, *m_calendar, *m_appearance, *m_colorChooser, *m_services.desktop, *m_services.messages,
            [this] {
                return OptionFrm::Environment{m_services.desktop->fontFamilies(),
                                              m_services.desktop->canReadScreen(), m_services.clock->today(),
                                              QCoreApplication::applicationFilePath()};
            });
        m_openers.showOptions = [this] { m_options->show(); };

        m_monthList = std::make_unique<MonthList>(m_state, *m_calendar, *m_services.messages,
                                                  *m_services.desktop, *m_services.clock);
        m_openers.openMonthList = [this] {
            // The list opens the same windows as the popup menu does.
            m_monthList->setOpeners(m_openers);
            m_monthList->open(m_calendar->cellCaption(0), m_services.clock->today());
        };
        m_editor->setMonthList(m_monthList.get());
        m_jump->setMonthList(m_monthList.get());
        m_options->setMonthList(m_monthList.get());
        // The list's exit: the calendar goes from the screen, then the one
        // save and the end, as from the popup menu.
        connect(m_monthList.get(), &MonthList::exitRequested, this, [this] {
            m_calendar->hide();
            exitFromMenu();
        });

        // Timer1 runs from the end of loading, through the rest of the
        // start-up, to the end: started by the start-up once the table is in.
        m_alarms =
            std::make_unique<AlarmTimer>(m_state, *m_calendar, *m_services.messages, *m_services.clock);
        m_alarms->setPanelHold([this](bool held) { m_calendar->holdPanel(held); });
        m_alarms->setTodayReceiver([this](const QDate &today) {
            m_calendar->setToday(today);
            m_monthList->setToday(today);
        });
    }
}

void KumomadoApp::copyScreenUnder(QWidget *window, StoredImagePanel *panel)
{
    const QPixmap copy = m_services.desktop->copy(window->frameGeometry());
    if (!copy.isNull())
        panel->setImage(copy);
}

void KumomadoApp::SaveAll(bool tellUser)
{
    // Before the table is in, saving would cut Cal.ini short.
    if (m_saved || !m_tableLoaded)
        return;
    m_saved = true;

    QStringList failures;
    if (!SettingsStore::SaveSettings(m_state.settings))
        failures << QStringLiteral("設定を保存できませんでした。");

    const ScheduleFile::SaveResult saved =
        ScheduleFile::saveScheduleFile(m_state.table, m_schedulePath, m_scheduleSaveMode, m_keptAsidePath);
    if (!saved.keptAside.isEmpty() && saved.keptAside != m_keptAsidePath)
        printError(QStringLiteral("読み込めなかった予定ファイルは %1 として残しました")
                       .arg(QDir::toNativeSeparators(saved.keptAside)));
    if (!saved.ok)
        failures << QStringLiteral("予定ファイル %1 を保存できませんでした: %2")
                        .arg(QDir::toNativeSeparators(m_schedulePath), saved.error);

    if (failures.isEmpty()) {
        m_savedWhole = true;
        return;
    }
    const QString text = failures.join(QStringLiteral("\r\n"));
    printError(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("; ")));
    if (tellUser)
        m_services.messages->show(nullptr, MessageBox::Icon::Warning, ProgramTitle, text);
}

void KumomadoApp::buildSync()
{
    // A Cal.ini that could not be read left the table empty: synced, that
    // would take every entry as removed here.
    if (m_scheduleSaveMode != ScheduleFile::SaveMode::Replace)
        return;
    SyncService::Hooks hooks;
    hooks.readPassword = [](const QString &user, const QUrl &server) {
        return Keyring::readPassword(user, server);
    };
    hooks.saveSchedule = [this] { return saveScheduleNow(); };
    hooks.redraw = [this] { redrawAfterSync(); };
    hooks.tell = [this](const QString &title, const QString &text) {
        QSystemTrayIcon *tray = m_menu->trayIcon();
        if (tray->isVisible() && QSystemTrayIcon::supportsMessages())
            tray->showMessage(title, text, QSystemTrayIcon::Warning);
        else
            printError(QString(text).replace(u'\n', u' '));
    };
    m_sync = std::make_unique<SyncService>(m_state.table, SyncSetupStore::stateStorePath(m_schedulePath),
                                           std::move(hooks));
    m_sync->setSetup(SyncSetupStore::load(settingsStore()));
    m_state.tableEdited = [this] {
        if (m_sync)
            m_sync->noteEdited();
    };
    m_openers.syncNow = [this] { m_sync->syncNow(); };
    m_openers.syncIsSetUp = [this] { return m_sync->isSetUp(); };

    SyncSetupSeams seams;
    seams.discover = [](const DavAccount &account) {
        DavClient client(account);
        return CalDavDiscovery::discover(client, account.url);
    };
    seams.createCalendar = [](const DavAccount &account, const QUrl &home, const QString &name,
                              QString *error) {
        DavClient client(account);
        return CalDavDiscovery::createCalendar(client, home, name, error);
    };
    // The user waits at the dialog, and the keyring may first ask for a
    // password of its own.
    seams.readPassword = [](const QString &user, const QUrl &server) {
        return Keyring::readPassword(user, server, Keyring::PromptTimeoutMs);
    };
    seams.storePassword = [](const QString &user, const QUrl &server, const QString &password) {
        return Keyring::storePassword(user, server, password, Keyring::PromptTimeoutMs);
    };
    seams.load = [] { return SyncSetupStore::load(settingsStore()); };
    seams.save = [this](const SyncSetup &setup) {
        QSettings store = settingsStore();
        SyncSetupStore::save(store, setup);
        store.sync();
        m_sync->setSetup(setup);
    };
    m_syncSetup = std::make_unique<SyncSetupDialog>(m_state, *m_calendar, *m_services.messages,
                                                    *m_services.desktop, std::move(seams));
    m_openers.showSyncSetup = [this] { m_syncSetup->show(); };
}

bool KumomadoApp::saveScheduleNow()
{
    if (!m_tableLoaded || m_ending)
        return false;
    const ScheduleFile::SaveResult saved =
        ScheduleFile::saveScheduleFile(m_state.table, m_schedulePath, m_scheduleSaveMode, m_keptAsidePath);
    if (!saved.ok)
        printError(QStringLiteral("予定ファイル %1 を保存できませんでした: %2")
                       .arg(QDir::toNativeSeparators(m_schedulePath), saved.error));
    return saved.ok;
}

void KumomadoApp::redrawAfterSync()
{
    m_calendar->DrawCalendarMonth(m_state.DisplayedMonth);
    if (m_state.ListOpen)
        m_monthList->FillMonthList();
}

bool KumomadoApp::canEndAtOnce() const
{
    // Ended before the table was in, there was nothing to write.
    return m_ending && (m_savedWhole || !m_tableLoaded);
}

void KumomadoApp::releaseForExit()
{
    // The lock file would outlive the process; nothing else does.
    m_lock.reset();
    std::fflush(nullptr);
}

void KumomadoApp::exitFromMenu()
{
    if (m_ending)
        return;
    SaveAll(true);
    // After Cal.ini is written: the edits go up, bounded in time.
    if (m_sync && m_savedWhole)
        m_sync->finishAtExit(ExitSyncMs);
    endProgram();
}

void KumomadoApp::exitFromOutside()
{
    if (m_ending)
        return;
    if (m_refused) {
        QCoreApplication::exit(0);
        return;
    }
    // At any point of the start-up as later: what the exit writes then is
    // written (nothing before the table is in), and the program ends, out of
    // any message box or dialog open meanwhile.
    SaveAll(false);
    endProgram();
}

void KumomadoApp::endProgram()
{
    m_ending = true;
    // Nothing more rings once the program is ending: the alarms stay in
    // the file, already saved, and the user is not kept waiting.
    if (m_alarms)
        m_alarms->stopForGood();
    if (m_menu)
        m_menu->removeTrayIcon();
    Q_EMIT ended();
    QCoreApplication::exit(0);
}
