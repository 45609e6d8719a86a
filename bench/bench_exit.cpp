// Times the program's end with 0, 1,000, 10,000 and 100,000 entries of a
// user's mix, in one process on the offscreen platform: from the exit asked
// for to both files written whole (the save), and what taking the program
// apart afterwards would cost (its windows and table), which the program
// leaves to the end of the process once both files are whole.

#include "RealisticTable.h"

#include "app/KumomadoApp.h"
#include "platform/DesktopWindowing.h"
#include "schedule/ScheduleFile.h"
#include "support/ManualClock.h"
#include "support/ScriptedMessageBox.h"
#include "support/TestWorld.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The offscreen platform says on every show that it cannot raise a window:
// thousands of lines that would bury the figures.
QtMessageHandler g_standardHandler = nullptr;

void dropPlatformNotices(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.startsWith(QLatin1String("This plugin does not support")))
        g_standardHandler(type, context, message);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    g_standardHandler = qInstallMessageHandler(dropPlatformNotices);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kumomado"));
    QApplication::setOrganizationName(QStringLiteral("Sorano"));
    QApplication::setQuitOnLastWindowClosed(false);

    const QDateTime start(QDate(2024, 5, 12), QTime(9, 0));
    std::printf("%10s %10s %12s %14s\n", "entries", "file KiB", "save ms", "teardown ms");
    for (const int count : {0, 1000, 10000, 100000}) {
        std::vector<double> saves, teardowns;
        qint64 fileBytes = 0;
        const int runs = count >= 100000 ? 3 : 7;
        for (int run = 0; run < runs; ++run) {
            TestWorld world;
            QByteArray written;
            {
                ScheduleTable table;
                fillRealisticTable(table, count, start.date());
                QDir().mkpath(QFileInfo(world.scheduleFile()).absolutePath());
                if (!ScheduleFile::saveScheduleFile(table, world.scheduleFile()).ok) {
                    std::fprintf(stderr, "no Cal.ini could be written\n");
                    return 1;
                }
                written = world.readScheduleFile();
            }
            ScriptedMessageBox messages;
            ManualClock clock(start);
            const std::unique_ptr<DesktopWindowing> desktop = DesktopWindowing::create();
            AppServices services;
            services.messages = &messages;
            services.clock = &clock;
            services.desktop = desktop.get();
            services.scheduleFilePath = world.scheduleFile();
            services.lockPath = world.lockFile();
            services.watchExitSignals = false;

            auto kumomado = std::make_unique<KumomadoApp>(services);
            if (!kumomado->Main()) {
                std::fprintf(stderr, "the program did not start\n");
                return 1;
            }
            QApplication::processEvents();

            QElapsedTimer timer;
            timer.start();
            kumomado->exitFromOutside();
            saves.push_back(timer.nsecsElapsed() / 1e6);
            timer.restart();
            kumomado.reset();
            teardowns.push_back(timer.nsecsElapsed() / 1e6);
            // The save timed must be the whole table, as it was read.
            if (world.readScheduleFile() != written) {
                std::fprintf(stderr, "Cal.ini after the exit is not the one the program read\n");
                return 1;
            }
            fileBytes = written.size();
        }
        std::printf("%10d %10lld %12.2f %14.2f\n", count, static_cast<long long>(fileBytes / 1024),
                    median(saves), median(teardowns));
    }
    std::printf("median of 7 runs (3 with 100,000 entries)\n");
    return 0;
}
