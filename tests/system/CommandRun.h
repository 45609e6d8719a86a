/*
 * Helpers for tests that read fixture files or start the program as a separate process, giving it
 * a fixed locale and time zone so that its output does not depend on the machine.
 */
#pragma once

// Runs the real program's command line in a test world, with no display.
#include "support/TestWorld.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

namespace CommandRun {

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QByteArray fixture(const char *name)
{
    // ICAL_TEST_DATA must be a string literal from the build, as it is joined to "/" at compile
    // time.
    return readFile(QStringLiteral(ICAL_TEST_DATA "/") + QLatin1String(name));
}

struct Outcome
{
    int status = -1;
    QByteArray out;
    QString err;
};

// Runs kumomado with arguments in the world, with no display to open.
inline Outcome runKumomado(const TestWorld &world, const QStringList &arguments)
{
    QProcessEnvironment env = world.environment(QProcessEnvironment::systemEnvironment());
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("TZ"), QStringLiteral("Asia/Tokyo"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(qEnvironmentVariable("KUMOMADO_BINARY"), arguments);
    Outcome outcome;
    // A program that did not start, ran over 30 seconds or crashed keeps status -1 and empty
    // output.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return outcome;
    outcome.status = process.exitCode();
    outcome.out = process.readAllStandardOutput();
    outcome.err = QString::fromUtf8(process.readAllStandardError());
    return outcome;
}

} // namespace CommandRun
