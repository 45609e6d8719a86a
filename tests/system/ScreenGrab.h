#pragma once

#include "support/XSession.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

// What weston shows on its output, by its screenshooter (offered with
// --debug), which saves the picture into the folder it runs in. The X
// server under it cannot read what weston draws. Null when it fails.
inline QImage westonScreenshot(const XSession &session)
{
    QTemporaryDir dir;
    QProcess shooter;
    shooter.setProcessEnvironment(session.environment());
    shooter.setWorkingDirectory(dir.path());
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    if (!shooter.waitForFinished(10000) || shooter.exitCode() != 0) {
        shooter.kill();
        shooter.waitForFinished(1000);
        return {};
    }
    const QStringList shots = QDir(dir.path()).entryList({QStringLiteral("*.png")}, QDir::Files);
    return shots.isEmpty() ? QImage()
                           : QImage(dir.filePath(shots.first())).convertToFormat(QImage::Format_RGB32);
}

// What the test's screen shows in rect, read by the desktop helper program
// (the test itself has no display connection), or in a Wayland session by
// the compositor. Null when it fails.
inline QImage grabScreen(const XSession &session, const QRect &rect)
{
    if (session.isWayland()) {
        const QImage shot = westonScreenshot(session);
        return shot.isNull() ? shot : shot.copy(rect);
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("grab.png"));
    int code = -1;
    session.run(QStringLiteral(DESKTOP_HELPER),
                {QStringLiteral("grab"), QString::number(rect.x()), QString::number(rect.y()),
                 QString::number(rect.width()), QString::number(rect.height()), file},
                10000, &code);
    return code == 0 ? QImage(file).convertToFormat(QImage::Format_RGB32) : QImage();
}

// What the screen shows in rect once it differs from before (when given) and
// then stops changing: two grabs in a row alike. For pictures taken after an
// input whose drawing nothing else announces.
inline QImage settledGrab(const XSession &session, const QRect &rect, const QImage &before = {})
{
    QImage last;
    XSession::waitFor(
        [&] {
            const QImage next = grabScreen(session, rect);
            const bool settled = !next.isNull() && next == last && (before.isNull() || next != before);
            last = next;
            return settled;
        },
        10000);
    return last;
}

// How many pixels of area (all of the image when empty) match.
template <typename Match> int countPixels(const QImage &image, QRect area, Match matches)
{
    area = area.isEmpty() ? image.rect() : area.intersected(image.rect());
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += matches(image.pixel(x, y)) ? 1 : 0;
    return count;
}

inline int countPixels(const QImage &image, const QRect &area, QRgb colour)
{
    return countPixels(image, area, [colour](QRgb pixel) { return pixel == colour; });
}
