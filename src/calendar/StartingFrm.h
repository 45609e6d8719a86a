#pragma once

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

    // Absolute progress 0 to 100; lets pending window events run when the
    // shown value changes, so the bar repaints without slowing a long load.
    void setProgress(int value);
    int progress() const;

    // The panel whose stored image takes the desktop copy.
    StoredImagePanel *picture() const { return m_picture; }

private:
    DesktopWindowing &m_desktop;
    StoredImagePanel *m_picture;
    QProgressBar *m_progress;
    QLabel *m_labels[2];
};
