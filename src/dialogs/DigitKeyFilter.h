#pragma once

#include <QObject>

class QLineEdit;

// Lets only the digits "0" to "9" and backspace be typed into a box: every
// other character a key would type is dropped. Keys that type nothing (the
// arrows, Delete, shortcuts such as paste) keep working, and the box takes no
// input-method text, which would pass by the keys. What a paste brings is
// not filtered; the box's reader has to judge it.
class DigitKeyFilter : public QObject
{
    Q_OBJECT

public:
    // Filters the box for as long as both live.
    explicit DigitKeyFilter(QLineEdit *box);

    // Whether a key press that would type text is let through.
    static bool accepts(const QString &typed);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
