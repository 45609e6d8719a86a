#pragma once

#include <QObject>
#include <QRegion>

class QWidget;

// Where the program's own short-lived windows (tool tips, popup menus) have
// lain on the screen. Where only they covered the calendar and have gone,
// the desktop under it is as it was copied: the copy it has stays.
class ShortLivedWindowWatch : public QObject
{
    Q_OBJECT

public:
    // Watches every window of the application from now on.
    explicit ShortLivedWindowWatch(QObject *parent = nullptr);
    ~ShortLivedWindowWatch() override;

    // Whether such windows covered all of area (screen coordinates), now or
    // since the last restart().
    bool covered(const QRegion &area) const;
    // Forgets the places of those that have gone.
    void restart();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static bool isShortLived(const QWidget *widget);

    QRegion m_covered;
};
