#pragma once

#include "app/AppServices.h"
#include "app/AppState.h"
#include "app/WindowOpeners.h"
#include "schedule/ScheduleFile.h"

#include <QObject>
#include <QString>

#include <memory>

class AboutDialog;
class AlarmTimer;
class CalendarAppearanceAdapter;
class CalendarCommands;
class CalendarFrm;
class CalendarMenuFrm;
class CalendarMouse;
class Clock;
class ColorChooser;
class DesktopWindowing;
class ExitSignalWatcher;
class JumpDialog;
class LinkOpener;
class MessageBox;
class MonthList;
class OptionsDialog;
class ScheduleEditor;
class SingleInstanceLock;
class StartingFrm;
class SyncService;
class SyncSetupDialog;

// Start-up and shut-down: owns the shared state and the two windows that
// live for the whole run.
class KumomadoApp : public QObject
{
    Q_OBJECT

public:
    explicit KumomadoApp(const AppServices &services, QObject *parent = nullptr);
    ~KumomadoApp() override;

    // Runs the start-up. False when the program must end at once (another
    // copy is running); nothing has been read or written then.
    bool Main();

    // Writes the settings, then Cal.ini; runs once, later calls do nothing.
    // Failures go to standard error, and to the user when askUser is set.
    void SaveAll(bool tellUser);

    // The exit paths: each saves once, removes the tray icon and ends.
    void exitFromMenu();
    void exitFromOutside();

    AppState &state() { return m_state; }
    CalendarFrm *calendar() const { return m_calendar.get(); }
    CalendarMenuFrm *menuWindow() const { return m_menu.get(); }
    CalendarCommands *commands() const { return m_commands.get(); }
    ScheduleEditor *editor() const { return m_editor.get(); }
    JumpDialog *jumpDialog() const { return m_jump.get(); }
    AboutDialog *aboutDialog() const { return m_about.get(); }
    MonthList *monthList() const { return m_monthList.get(); }
    AlarmTimer *alarmTimer() const { return m_alarms.get(); }
    OptionsDialog *optionsDialog() const { return m_options.get(); }
    SyncService *syncService() const { return m_sync.get(); }
    SyncSetupDialog *syncSetupDialog() const { return m_syncSetup.get(); }
    bool hasSaved() const { return m_saved; }
    // The program has ended and both files were written whole: what is left
    // (windows, the table, the toolkit) goes with the process, and taking it
    // apart piece by piece would only keep the user waiting.
    bool canEndAtOnce() const;
    // Gives up what would outlive the process (the lock against a second
    // copy) and flushes standard output and error, before such an end.
    void releaseForExit();
    // The program has decided to end (an exit may come before the event
    // loop runs, when ending it has no loop to leave yet).
    bool hasEnded() const { return m_ending; }

Q_SIGNALS:
    // Emitted once the program has decided to end (after saving).
    void ended();

private:
    void loadSchedules();
    // A message while the splash is up: the splash is stacked by no window
    // manager, so it steps aside while the user reads the message.
    void tellDuringStartUp(const QString &text);
    void ensureCalendar();
    void copyScreenUnder(QWidget *window, class StoredImagePanel *panel);
    void endProgram();
    void buildSync();
    // Writes Cal.ini as the exit does, for the sync after a run.
    bool saveScheduleNow();
    void redrawAfterSync();

    AppServices m_services;
    WindowOpeners m_openers;
    AppState m_state;
    QString m_schedulePath;
    std::unique_ptr<SingleInstanceLock> m_lock;
    std::unique_ptr<StartingFrm> m_splash;
    std::unique_ptr<CalendarFrm> m_calendar;
    std::unique_ptr<CalendarMenuFrm> m_menu;
    std::unique_ptr<CalendarCommands> m_commands;
    std::unique_ptr<CalendarMouse> m_mouse;
    std::unique_ptr<ScheduleEditor> m_editor;
    std::unique_ptr<AlarmTimer> m_alarms;
    std::unique_ptr<LinkOpener> m_links;
    std::unique_ptr<JumpDialog> m_jump;
    std::unique_ptr<AboutDialog> m_about;
    std::unique_ptr<MonthList> m_monthList;
    std::unique_ptr<ColorChooser> m_colorChooser;
    std::unique_ptr<CalendarAppearanceAdapter> m_appearance;
    std::unique_ptr<OptionsDialog> m_options;
    std::unique_ptr<SyncService> m_sync;
    std::unique_ptr<SyncSetupDialog> m_syncSetup;
    ExitSignalWatcher *m_signals = nullptr;
    bool m_tableLoaded = false;
    bool m_refused = false; // another copy runs: this one only tells so
    bool m_saved = false;
    bool m_savedWhole = false; // both files written without a failure
    bool m_ending = false;
    ScheduleFile::SaveMode m_scheduleSaveMode = ScheduleFile::SaveMode::Replace;
    QString m_keptAsidePath; // where an unreadable Cal.ini goes at the save
};
