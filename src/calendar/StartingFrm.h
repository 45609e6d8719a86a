#pragma once

#include <QElapsedTimer>
#include <QWidget>

class DesktopWindowing;
class QLabel;
class QProgressBar;
class StoredImagePanel;

// The splash shown while the program starts: two "Kumomado" labels and the
// progress bar, on the desktop colour or on a copy of the desktop.
class StartingFrm : public QWidget
{
    Q_OBJECT

public:
    explicit StartingFrm(DesktopWindowing &desktop, QWidget *parent = nullptr);

    // Absolute progress 0 to 100. The bar shows a new value, and pending
    // window events run, when a frame's time has passed since it last
    // changed, so that it moves without slowing a quick start.
    void setProgress(int value);
    int progress() const;

    // Under a compositing manager, clears the panel to transparent pixels,
    // through which the desktop shows live; false (and nothing changed)
    // where the desktop can only be shown through a copy.
    bool showDesktopThrough();

    // The panel whose stored image takes the desktop copy.
    StoredImagePanel *picture() const { return m_picture; }

private:
    DesktopWindowing &m_desktop;
    StoredImagePanel *m_picture;
    QProgressBar *m_progress;
    QLabel *m_labels[2];
    bool m_translucent = false;
    int m_value = 0;
    QElapsedTimer m_sinceShown;
};
