/*
 * Builds a test's surroundings in a fixed order: X session, world, the files the program reads at
 * its start, then the program itself. The constructor starts no program, and the start methods
 * build on one another, from start() to startCalendar() to startCalendarAt(). They share m_error,
 * which is empty as long as nothing has failed. A failure there makes isReady() false, and later
 * starts are refused.
 */
#include "support/SystemFixture.h"

#include <QDebug>
#include <QTest>

namespace {

XSession::Options sessionOptions(const SystemFixture::Options &fixture)
{
    XSession::Options options;
    options.tray = fixture.tray;
    options.compositor = fixture.compositor;
    options.wayland = fixture.wayland;
    options.screenSize = fixture.screenSize;
    return options;
}

} // namespace

SystemFixture::SystemFixture() : SystemFixture(Options{}) {}

SystemFixture::SystemFixture(const Options &options)
    : m_session(sessionOptions(options)), m_program(m_session, m_world)
{
    m_program.addEnvironment(options.environment);
    // The first failure ends the chain, so the message names the root cause and no file is written
    // for a session that is not up.
    if (!m_session.isReady())
        m_error = m_session.error();
    else if (!m_world.isValid())
        m_error = QStringLiteral("no temporary folder for the test world");
    else if (options.schedule && !m_world.writeScheduleFile(*options.schedule))
        m_error = QStringLiteral("Cal.ini could not be written");
    else if (options.settings && !m_world.writeSettings(*options.settings))
        m_error = QStringLiteral("the settings file could not be written");
}

SystemFixture::~SystemFixture()
{
    // A program that has already ended is not described.
    if (QTest::currentTestFailed() && m_program.process().state() != QProcess::NotRunning)
        qWarning().noquote() << "after the failed check," << m_program.describe();
}

bool SystemFixture::start()
{
    if (!isReady())
        return false;
    if (!m_program.start()) {
        m_error = QStringLiteral("the program did not start");
        return false;
    }
    return true;
}

bool SystemFixture::startCalendar()
{
    if (!start())
        return false;
    m_calendar = m_program.waitForCalendar();
    if (m_calendar.isEmpty()) {
        // The program's own error output goes into the message, as it may tell why no window came.
        m_error = QStringLiteral("the calendar window did not appear: ") + m_program.describe() +
                  QStringLiteral("; ") + m_program.standardError();
        return false;
    }
    return true;
}

bool SystemFixture::startCalendarAt(const QPoint &topLeft)
{
    if (!startCalendar())
        return false;
    // A new window can still be moved after it appears, so its place is polled for up to 5
    // seconds.
    if (!XSession::waitFor([&] { return calendarPlace().topLeft() == topLeft; }, 5000)) {
        const QPoint at = calendarPlace().topLeft();
        m_error = QStringLiteral("the calendar stands at %1, %2").arg(at.x()).arg(at.y());
        return false;
    }
    return true;
}
