#include "app/CommandLine.h"
#include "app/ExitSignalWatcher.h"
#include "app/KumomadoApp.h"
#include "app/PlatformChoice.h"
#include "app/ScheduleLoadAhead.h"
#include "platform/Clock.h"
#include "platform/DesktopWindowing.h"
#include "platform/FontConfigWarmUp.h"
#include "platform/QtMessageBox.h"
#include "platform/Translations.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdlib>

int main(int argc, char *argv[])
{
    // A command (--export-ics, --import-ics, --help) works on Cal.ini
    // without a window, and so without a display. A signal simply ends it:
    // Cal.ini is only ever replaced whole.
    if (CommandLine::isCommand(argc, argv)) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Kumomado"));
        QCoreApplication::setOrganizationName(QStringLiteral("Sorano"));
        return CommandLine::runForProcess();
    }

    ExitSignalWatcher::catchSignalsNow();
    const FontConfigWarmUp fontsWarmUp;
    ScheduleLoadAhead scheduleAhead(ScheduleFile::defaultPath());

    // The calendar places its own borderless window and keeps it below
    // others: it needs X11, so in a Wayland session it runs through Xwayland.
    PlatformChoice::applyToEnvironment();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kumomado"));
    QApplication::setOrganizationName(QStringLiteral("Sorano"));
    QApplication::setQuitOnLastWindowClosed(false);
    installToolkitJapanese(app);

    QtMessageBox messages;
    SystemClock clock;
    const std::unique_ptr<DesktopWindowing> desktop = DesktopWindowing::create();
    KumomadoApp kumomado(AppServices{.messages = &messages,
                                     .clock = &clock,
                                     .desktop = desktop.get(),
                                     .scheduleFilePath = {}, // the user's Cal.ini
                                     .lockPath = {},         // in a folder of the user's own
                                     .watchExitSignals = true,
                                     .loadAhead = &scheduleAhead});
    if (!kumomado.Main())
        return 0;
    // An exit asked for during the start-up (a signal) has been carried out
    // where it came, before there was an event loop to leave.
    const int status = kumomado.hasEnded() ? 0 : app.exec();
    if (kumomado.canEndAtOnce()) {
        kumomado.releaseForExit();
        std::_Exit(status);
    }
    return status;
}
