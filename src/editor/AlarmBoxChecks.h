#pragma once

#include "schedule/EditNotice.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QComboBox;
class QWidget;

// The checks of the editor's hour and minute boxes as the user leaves them:
// the text becomes the number it begins with, and a value out of range is
// reported and keeps the focus in its box.
//
// Qt reports the focus leaving a box before the press that moved it has
// reached its button; the check waits for that press, so a message cannot
// leave a button half pressed. A button or a tab that acts while a box still
// holds the focus or is owed a check asks settle() first.
class AlarmBoxChecks : public QObject
{
    Q_OBJECT

public:
    using Report = std::function<void(const EditNotice &)>;

    // report shows a refusal; letGo releases the buttons and lists the press
    // that took the focus away had reached (the message took the release).
    AlarmBoxChecks(QWidget &form, QComboBox &hour, QComboBox &minute, Report report,
                   std::function<void()> letGo, QObject *parent = nullptr);

    // While the program fills the form, leaving a box checks nothing.
    void setFilling(bool filling) { m_filling = filling; }

    // Runs a check still owed to a box the focus has left, or checks the box
    // that holds the focus. False when the focus is to stay in a box.
    bool settle();

    // Whether the box's "chosen from the list" report just now is a typed
    // text that Qt took for a choice (on leaving the box or on Enter).
    bool wasTyped(const QComboBox *box) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool check(QComboBox *box);
    bool runPendingCheck();
    void markTyping(const QObject *box);
    bool hasFocus(const QComboBox *box) const;

    QWidget &m_form;
    QComboBox &m_hour;
    QComboBox &m_minute;
    // The boxes as the objects events name: a box being destroyed still
    // gets events (the focus leaving it) when it is no combo box any more,
    // and is only ever compared then, never used as one.
    const QObject *m_hourObject;
    const QObject *m_minuteObject;
    Report m_report;
    std::function<void()> m_letGo;
    bool m_filling = false;
    bool m_checking = false;
    QPointer<const QObject> m_pendingCheck; // a box the user has left, not yet checked
    const QObject *m_typedBox = nullptr;
};
