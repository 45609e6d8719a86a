/*
 * Builds what an options dialog needs around it and gives tests short ways to drive the form and
 * read it back. A test changes state or environment first, calls open(), then clicks and chooses
 * through the helpers. Those that reach a control go through c(), so they need a loaded form.
 */
#pragma once

#include "FakeCalendarAppearance.h"
#include "ScriptedColorChooser.h"
#include "support/FakeCalendarControl.h"
#include "support/FakeDesktop.h"
#include "support/ScriptedMessageBox.h"

#include "app/AppState.h"
#include "options/ColorButton.h"
#include "options/OptionFrm.h"
#include "options/OptionSample.h"
#include "options/OptionsDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

// One world for an options dialog test: the shared state, the calendar's
// doubles writing to one log, a scripted colour chooser, and what the
// desktop tells the dialog.
struct OptionWorld
{
    // Members are built in this order and destroyed in reverse: log and state come before the
    // doubles that take them, and dialog comes last because it is given nearly all the others.
    QStringList log;
    AppState state;
    FakeCalendarControl calendar{state, log};
    FakeCalendarAppearance appearance{state.settings, log};
    ScriptedColorChooser chooser;
    FakeDesktop desktop;
    ScriptedMessageBox messages;
    OptionFrm::Environment environment{
        {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif"), QStringLiteral("Noto Sans CJK JP")},
        true,
        QDate(2024, 5, 12),
        QStringLiteral("/usr/bin/kumomado")};
    bool waitCursorAtLoad = false;
    // Runs when the dialog asks for its environment, and notes whether the wait cursor is up at
    // that moment. It returns the member as it then stands, so a change made before that call is
    // seen. It captures this, so the world must stay where it was built.
    OptionsDialog dialog{state, calendar, appearance, chooser, desktop, messages, [this] {
                             const QCursor *cursor = QApplication::overrideCursor();
                             waitCursorAtLoad = cursor && cursor->shape() == Qt::WaitCursor;
                             return environment;
                         }};

    OptionWorld() { state.DisplayedMonth = QStringLiteral("2024/5/01"); }

    OptionFrm *open()
    {
        dialog.show();
        // A timeout only prints a warning; the test goes on and fails at its own checks.
        if (!QTest::qWaitForWindowExposed(dialog.form()))
            qWarning("the options dialog was not shown");
        return dialog.form();
    }
    OptionFrm *form() const { return dialog.form(); }
    // Dereferences the form, which is null once unloaded.
    const OptionControls &c() const { return form()->controls(); }
    OptionSample *sample() const { return c().sample; }

    // Counts from 1, so check(1) is checks[0]; colorButton() counts from 0.
    QCheckBox *check(int n) const { return c().checks[std::size_t(n - 1)]; }
    QPushButton *ok() const { return c().buttons[0]; }
    QPushButton *update() const { return c().buttons[1]; }
    QPushButton *cancel() const { return c().buttons[2]; }
    ColorButton *colorButton(int i) const { return c().colors[std::size_t(i)]; }

    static void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    void showTab(int tab) const { c().tabStrip1->setCurrentIndex(tab); }
    // Groups count from 1, while the tab index set below is one less.
    void showFontGroup(int group) const
    {
        showTab(1);
        c().tabStrip2->setCurrentIndex(group - 1);
    }
    // A text missing from the box gives index -1, which clears the selection instead of failing.
    static void choose(QComboBox *box, const QString &text) { box->setCurrentIndex(box->findText(text)); }

    // Applies with "更新", so that a test starts from a disabled "更新".
    void applyNow() const { click(update()); }

    QColor sampleText(int cell) const { return sample()->text(cell)->palette().color(QPalette::WindowText); }
    QColor sampleShadow(int cell) const
    {
        return sample()->shadow(cell)->palette().color(QPalette::WindowText);
    }
    bool waitUntilUnloaded() const
    {
        // Events are processed while waiting, so a deferred deletion can take place. Returns false
        // on timeout.
        return QTest::qWaitFor([this] { return dialog.form() == nullptr; });
    }
};
