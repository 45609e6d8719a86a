#pragma once

#include "support/KumomadoProcess.h"
#include "support/TestWorld.h"
#include "support/XSession.h"

#include <QByteArray>
#include <QMap>
#include <QSize>
#include <QString>

#include <optional>

// Settings that put the calendar without its title at 1500, 750 units, that
// is PlacedCalendar's top left; further lines may follow.
inline const QString PlacedCalendarSettings =
    QStringLiteral("[General]\nLeft=1500\nTop=750\nShowTitle=False\n");
inline const QPoint PlacedCalendar(100, 50);

// One system test's whole world: a private X session (Xvfb and openbox, and
// a tray host when asked), a test world holding the files the program finds
// at its start, and the real program started there. Further runs of the
// program (a second copy, a restart) take session() and world().
class SystemFixture
{
public:
    struct Options
    {
        std::optional<QByteArray> schedule = std::nullopt; // Cal.ini as bytes; none: no Cal.ini at all
        std::optional<QString> settings = std::nullopt;    // Kumomado.conf as text; none: no settings file
        bool tray = false;
        bool compositor = false; // picom on Xvfb
        bool wayland = false;    // weston with Xwayland instead
        QSize screenSize = QSize(1024, 768);
        // Added to the program's environment (e.g. QT_SCALE_FACTOR).
        QMap<QString, QString> environment = {};
    };

    SystemFixture();
    explicit SystemFixture(const Options &options);
    // After a failed check, tells how the program stood then.
    ~SystemFixture();

    SystemFixture(const SystemFixture &) = delete;
    SystemFixture &operator=(const SystemFixture &) = delete;

    // The X session is up and the files are in place.
    bool isReady() const { return m_error.isEmpty(); }
    // What went wrong, for the failure message.
    QString error() const { return m_error; }

    // Starts the program; true once it runs.
    bool start();
    // Starts the program and waits for its calendar window.
    bool startCalendar();
    // The same, and waits for the window to stand with its top left there.
    bool startCalendarAt(const QPoint &topLeft);
    // The calendar window's id once startCalendar() found it.
    QString calendar() const { return m_calendar; }
    // Where the calendar window is now.
    QRect calendarPlace() const { return m_session.geometry(m_calendar); }

    XSession &session() { return m_session; }
    const TestWorld &world() const { return m_world; }
    KumomadoProcess &program() { return m_program; }

private:
    XSession m_session;
    TestWorld m_world;
    KumomadoProcess m_program;
    QString m_calendar;
    QString m_error;
};
