#pragma once

#include "platform/MessageBox.h"

#include <QPointer>
#include <QWidget>

// The real message boxes: QMessageBox, application modal, each wide enough
// for its whole title and centred on the screen of the window it was given.
class QtMessageBox : public MessageBox
{
public:
    Answer show(QWidget *parent, Icon icon, const QString &title, const QString &text,
                Buttons buttons) override;
    bool isOpen() const override { return m_open > 0; }
    void centreOnScreenOf(QWidget *window) override { m_screenWindow = window; }

private:
    QRect screenArea() const;

    int m_open = 0; // boxes open, one inside another's events included
    QPointer<QWidget> m_screenWindow;
};
