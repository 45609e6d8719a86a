#pragma once

#include "platform/MessageBox.h"

// The real message boxes: QMessageBox, application modal.
class QtMessageBox : public MessageBox
{
public:
    Answer show(QWidget *parent, Icon icon, const QString &title, const QString &text,
                Buttons buttons) override;
    bool isOpen() const override { return m_open > 0; }

private:
    int m_open = 0; // boxes open, one inside another's events included
};
