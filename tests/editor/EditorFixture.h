#pragma once

#include "FakeMonthList.h"
#include "support/FakeCalendarControl.h"
#include "support/FakeDesktop.h"

#include "app/AppState.h"
#include "editor/InputBoxFrm.h"
#include "editor/ScheduleEditor.h"
#include "editor/TabStrip.h"
#include "support/ScriptedMessageBox.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

// One world for an editor test: the shared state, the calendar and month
// list doubles, scripted message boxes, the desktop and the editor's owner.
struct EditorFixture
{
    QStringList log;
    AppState state;
    FakeCalendarControl calendar{state, log};
    FakeMonthList monthList{state, log};
    ScriptedMessageBox messages;
    FakeDesktop desktop;
    ScheduleEditor editor{state, calendar, messages, desktop};

    EditorFixture()
    {
        editor.setMonthList(&monthList);
        desktop.atEventPoint = [this] { log << QStringLiteral("window events"); };
    }

    int add(const ScheduleEntry &entry) { return state.table.append(entry); }
    const ScheduleEntry &entry(int index) const { return state.table.at(index); }

    // Opens the editor and waits for the window system to activate it, as
    // it does on the desktop: focus changes only count in an active window.
    InputBoxFrm *open(int year, int month, int day)
    {
        editor.OpenScheduleEditor(year, month, day);
        if (!QTest::qWaitForWindowActive(editor.form()))
            qWarning("the editor was not activated");
        return editor.form();
    }

    InputBoxFrm *form() const { return editor.form(); }
    template <typename T> T *control(const char *name) const
    {
        return form()->findChild<T *>(QLatin1String(name));
    }
    TabStrip *tabs() const { return control<TabStrip>("TabStrip1"); }
    QPlainTextEdit *text() const { return control<QPlainTextEdit>("Text1"); }
    QComboBox *colors() const { return control<QComboBox>("ImageCombo1"); }
    QComboBox *hour() const { return control<QComboBox>("Combo2"); }
    QComboBox *minute() const { return control<QComboBox>("Combo3"); }
    QPushButton *button(const char *name) const { return control<QPushButton>(name); }

    // A user's click on tab 1..5.
    void clickTab(int tab) const
    {
        tabs()->setFocus(); // nothing else may hold the focus across tests
        QTest::mouseClick(tabs(), Qt::LeftButton, {}, tabs()->tabRect(tab - 1).center());
    }
    // A user's choice of colour item 1..8 from the list.
    void chooseColor(int item) const
    {
        colors()->setCurrentIndex(item - 1);
        Q_EMIT colors()->activated(item - 1);
    }
    void click(const char *buttonName) const { QTest::mouseClick(button(buttonName), Qt::LeftButton); }
    // Key presses that carry their characters, as a keyboard layout gives
    // them (QTest's own key clicks take Latin-1 only).
    static void keyIn(QWidget *widget, const QString &text)
    {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(widget, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(widget, &release);
        }
    }
    // Typing into the text box, key by key.
    void type(const QString &text) const
    {
        this->text()->setFocus();
        keyIn(this->text(), text);
    }
    // Typing into an alarm box, which keeps the focus.
    void typeInto(QComboBox *box, const QString &text) const
    {
        box->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        keyIn(box, text);
    }

    // "10100": which of the five tabs are highlighted.
    QString highlights() const
    {
        QString marks;
        for (int tab = 1; tab <= 5; ++tab)
            marks += form()->isTabHighlighted(tab) ? u'1' : u'0';
        return marks;
    }
    QStringList titles() const
    {
        QStringList t;
        for (const auto &shown : messages.shown())
            t << shown.title;
        return t;
    }
};
