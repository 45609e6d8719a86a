/*
 * Runs the schedule editing window for one date. Opening it collects the date's entries from the
 * table into TabTexts and TabColors of the shared state, which hold the working copy of each tab
 * while one text box and one colour box show the selected tab. Before a tab click changes the
 * selection, the shown values are stored; after it, the new tab's values are loaded. Saving writes
 * the working copy to the table and hides the window, whereas deleting and clearing the alarm
 * change the table at once. Most actions first let the alarm checks settle, and stop if those
 * refuse.
 */
#include "editor/InputBoxFrm.h"

#include "app/AppState.h"
#include "app/CalendarControl.h"
#include "app/MonthListControl.h"
#include "editor/AlarmBoxChecks.h"
#include "editor/ColorSwatches.h"
#include "editor/FocusReturnWatch.h"
#include "editor/TabStrip.h"
#include "platform/DesktopWindowing.h"
#include "platform/SystemColors.h"
#include "schedule/ScheduleEdits.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace {

const QString EditorCaption = u"予定編集"_s;
const QString ProgramTitle = u"Kumomado"_s;

// The system colour of menu bars, which a refused tab's text box shows.
constexpr qint32 MenuBarColor = qint32(0x80000004u);

void setBoxText(QComboBox *box, const QString &text)
{
    box->setEditText(text);
}

void emptyBox(QComboBox *box)
{
    // An editable box holds a chosen item and a typed text separately, so both are cleared.
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

MessageBox::Icon iconOf(EditNotice::Level level)
{
    return level == EditNotice::Level::Warning ? MessageBox::Icon::Warning : MessageBox::Icon::Information;
}

} // namespace

InputBoxFrm::InputBoxFrm(AppState &state, CalendarControl &calendar, MessageBox &messages,
                         DesktopWindowing &desktop, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_state(state), m_calendar(calendar), m_messages(messages), m_desktop(desktop),
      m_controls(EditorLayout::build(*this))
{
    setObjectName(u"InputBoxFrm"_s);
    setWindowTitle(EditorCaption);
    m_alarmChecks = new AlarmBoxChecks(
        *this, *m_controls.hour, *m_controls.minute, [this](const EditNotice &notice) { showNotice(notice); },
        [this] { letGoOfPresses(); }, this);
    m_focusReturn = new FocusReturnWatch(*this, m_messages, this);
    // Needs m_focusReturn to exist already, since one of the connections listens to it.
    connectControls();

    emptyBox(m_controls.hour);
    emptyBox(m_controls.minute);
    // Comes after the boxes are emptied: a change of their text enables this button, whoever made
    // the change.
    m_controls.clearAlarm->setEnabled(false);
    m_calendar.disableCalendar();

    m_desktop.centre(this);
}

InputBoxFrm::~InputBoxFrm() = default;

void InputBoxFrm::connectControls()
{
    const EditorControls &c = m_controls;
    c.tabStrip->setInputCheck([this] { return beforeTabInput(); });
    // Also runs when the program itself changes the tab, which selectTab() relies on.
    connect(c.tabStrip, &TabStrip::currentChanged, this, [this] { switchTab(); });
    connect(c.text, &QPlainTextEdit::textChanged, this, &InputBoxFrm::onTextChanged);
    connect(c.colors, &QComboBox::activated, this, &InputBoxFrm::onColorChosen);
    // Unlike activated, which only the user causes, editTextChanged also fires when the program
    // fills or empties the box.
    connect(c.hour, &QComboBox::editTextChanged, this, [this] { m_controls.clearAlarm->setEnabled(true); });
    connect(c.minute, &QComboBox::editTextChanged, this, [this] { m_controls.clearAlarm->setEnabled(true); });
    connect(c.hour, &QComboBox::activated, this, &InputBoxFrm::onHourChosen);
    connect(c.minute, &QComboBox::activated, this, &InputBoxFrm::onMinuteChosen);
    connect(c.save, &QPushButton::clicked, this, &InputBoxFrm::save);
    connect(c.cancel, &QPushButton::clicked, this, &InputBoxFrm::cancel);
    connect(c.deleteButton, &QPushButton::clicked, this, &InputBoxFrm::deleteEntries);
    connect(c.clearAlarm, &QPushButton::clicked, this, &InputBoxFrm::clearAlarm);
    connect(m_focusReturn, &FocusReturnWatch::returnedFromProgramWindow, this, &InputBoxFrm::activate);
}

int InputBoxFrm::selectedTab() const
{
    return m_controls.tabStrip->currentIndex() + 1;
}

std::optional<EntryKind> InputBoxFrm::selectedKind() const
{
    const int index = m_controls.tabStrip->currentIndex();
    // The index is -1 while no tab is selected; callers then do nothing.
    if (index < 0 || index >= EntryKindCount)
        return std::nullopt;
    return AllEntryKinds[index];
}

bool InputBoxFrm::isTabHighlighted(int tab) const
{
    return m_controls.tabStrip->tabData(tab - 1).toBool();
}

void InputBoxFrm::setTabHighlighted(EntryKind kind, bool on)
{
    // Shown in the highlight colour of the palette, so the mark follows the
    // desktop's colour scheme.
    const int index = indexOf(kind);
    // This flag is what isTabHighlighted() reads back; the text colour is only its appearance.
    m_controls.tabStrip->setTabData(index, on);
    m_controls.tabStrip->setTabTextColor(index, on ? palette().color(QPalette::Highlight) : QColor());
}

void InputBoxFrm::setTextEnabled(bool enabled)
{
    QPlainTextEdit *text = m_controls.text;
    text->setEnabled(enabled);
    QPalette p = text->palette();
    p.setColor(QPalette::Base, enabled ? SystemColors::toQColor(SystemColors::WindowBackground)
                                       : SystemColors::toQColor(MenuBarColor));
    text->setPalette(p);
}

// Must run while the tab whose values are shown is still the selected one, otherwise they land
// under another kind. The colour box counts from 0 and items from 1: its third row, index 2, is
// item 3 and is stored as colour 10.
void InputBoxFrm::StoreCurrentTab()
{
    const std::optional<EntryKind> kind = selectedKind();
    if (!kind)
        return;
    m_state.TabTexts[indexOf(*kind)] = m_controls.text->toPlainText();
    m_state.TabColors[indexOf(*kind)] = ColorSwatches::colorForItem(m_controls.colors->currentIndex() + 1);
}

void InputBoxFrm::ChangeAppointmentColor()
{
    const std::optional<EntryKind> kind = selectedKind();
    if (!kind)
        return;
    // The reverse of the step in StoreCurrentTab(): colour 10 is item 3, so index 2. Setting the
    // index from code does not emit activated, so onColorChosen() does not run and nothing is
    // stored back.
    m_controls.colors->setCurrentIndex(ColorSwatches::itemForColor(m_state.TabColors[indexOf(*kind)]) - 1);
}

void InputBoxFrm::selectTab(EntryKind kind)
{
    // Selecting the tab that is already current would emit no change, so the switch is then run by
    // hand. Either way the tab is reloaded from the shared state.
    if (m_controls.tabStrip->currentIndex() != indexOf(kind))
        m_controls.tabStrip->setCurrentIndex(indexOf(kind)); // runs the tab switch
    else
        switchTab();
}

// Loads the newly selected tab from TabTexts and TabColors. It does not store the tab that was
// left, because the selection has already moved on; beforeTabInput() does that in time.
void InputBoxFrm::switchTab()
{
    const std::optional<EntryKind> kind = selectedKind();
    if (!kind)
        return;
    setTextEnabled(true);
    m_controls.alarmRow->setVisible(*kind == EntryKind::OneDate);
    // The date is still invalid before the first opening, so there is nothing to refuse yet.
    if (m_date.isValid() && m_date.refuses(*kind)) {
        setTextEnabled(false);
        showMessage(MessageBox::Icon::Information, ProgramTitle, u"第４週以降の予定は作成できません。"_s);
    }

    QPlainTextEdit *textBox = m_controls.text;
    const QString &text = m_state.TabTexts[indexOf(*kind)];
    textBox->setPlainText(text);
    textBox->moveCursor(QTextCursor::End);
    if (textBox->isEnabled())
        textBox->setFocus(Qt::OtherFocusReason);

    // Set after the text is loaded, since loading runs onTextChanged(), which can only switch the
    // button and the mark on. Here they are also switched off for an empty tab.
    m_controls.deleteButton->setEnabled(!text.isEmpty());
    setTabHighlighted(*kind, !text.isEmpty());
    ChangeAppointmentColor();
}

void InputBoxFrm::onTextChanged()
{
    const std::optional<EntryKind> kind = selectedKind();
    // Emptying the box leaves the delete button and the mark as they are until a tab switch or a
    // delete sets them again.
    if (m_controls.text->toPlainText().isEmpty() || !kind)
        return;
    m_controls.deleteButton->setEnabled(true);
    setTabHighlighted(*kind, true);
}

void InputBoxFrm::onColorChosen()
{
    // The colour is stored as soon as it is chosen, together with the text typed so far; save()
    // therefore has only the text left to fetch.
    StoreCurrentTab();
    if (m_controls.text->isEnabled())
        m_controls.text->setFocus(Qt::OtherFocusReason);
}

void InputBoxFrm::onHourChosen()
{
    m_controls.clearAlarm->setEnabled(true);
    if (m_alarmChecks->wasTyped(m_controls.hour))
        return;
    // Picking 9 with the minutes blank gives 9 and 00; minutes already entered are kept.
    if (m_controls.minute->currentText().trimmed().isEmpty())
        setBoxText(m_controls.minute, u"00"_s);
}

void InputBoxFrm::onMinuteChosen()
{
    m_controls.clearAlarm->setEnabled(true);
    if (m_alarmChecks->wasTyped(m_controls.minute))
        return;
    if (m_controls.minute->currentText() == u"0"_s)
        setBoxText(m_controls.minute, u"00"_s);
}

void InputBoxFrm::OpenScheduleEditor(int year, int month, int day)
{
    const EditedDate date(year, month, day);
    if (!date.isValid())
        return; // callers name days of the month they show; anything else opens nothing

    m_wait.emplace();
    // The guards run on leaving the function in reverse order, so filling ends first and the
    // hourglass goes last.
    const auto restorePointer = qScopeGuard([this] { m_wait.reset(); });
    m_alarmChecks->setFilling(true);
    const auto endFilling = qScopeGuard([this] { m_alarmChecks->setFilling(false); });

    // The shared values are emptied before the tab is selected below, because that selection
    // reloads from them.
    m_state.TabTexts.fill(QString());
    m_state.TabColors.fill(0);
    m_controls.text->clear();
    emptyBox(m_controls.hour);
    emptyBox(m_controls.minute);
    if (m_state.EditorOpen)
        selectTab(EntryKind::OneDate); // drops what was not saved for the other date

    m_state.EditorOpen = true;
    m_calendar.disableCalendar();

    // The standard colour looks different by weekday, so the first item's icon is replaced at each
    // opening: 12 May 2024 is a Sunday, weekday 1, and gets the red picture 5.
    m_controls.colors->setItemIcon(
        0, QIcon(ColorSwatches::picture(ColorSwatches::standardPictureFor(date.weekdayNumber()))));
    m_controls.colors->setCurrentIndex(0);
    // Set before the editor is shown, since switchTab() asks this date whether a tab is refused.
    m_date = date;
    m_controls.dateLabel->setText(date.text());
    for (const EntryKind kind : AllEntryKinds)
        m_controls.tabStrip->setTabText(indexOf(kind), date.caption(kind));

    const ScheduleEdits::DateForm form = ScheduleEdits::collectEntries(
        m_state.table, date, [this](const EditNotice &notice) { showNotice(notice); });
    // Also needed before showEditor(), which loads the first tab from these values.
    m_state.TabTexts = form.texts;
    m_state.TabColors = form.colors;
    if (!form.hourText.isEmpty()) {
        setBoxText(m_controls.hour, form.hourText);
        setBoxText(m_controls.minute, form.minuteText);
    }
    showEditor();

    // The first kind with a text wins. Where none has one, the tab selected by showEditor() stays.
    for (const EntryKind kind : AllEntryKinds) {
        if (!m_state.TabTexts[indexOf(kind)].isEmpty()) {
            selectTab(kind);
            break;
        }
    }
    // A tab switch marks only the tab it selects; this pass sets the marks of the others.
    for (const EntryKind kind : AllEntryKinds)
        setTabHighlighted(kind, !m_state.TabTexts[indexOf(kind)].isEmpty());
    if (m_controls.text->isEnabled()) {
        m_controls.text->setFocus(Qt::OtherFocusReason);
        m_controls.text->moveCursor(QTextCursor::End);
    }
    ChangeAppointmentColor();
    m_calendar.disableCalendar();
}

void InputBoxFrm::showEditor()
{
    // The window system's activation that follows a show is this very
    // opening, whose Activate runs here and now: before the opening selects
    // the first tab with text, not after it.
    m_focusReturn->skipNextActivation(!(isVisible() && isActiveWindow()));
    show();
    raise();
    activateWindow();
    activate();
}

// Runs at each opening and when the user returns from another window of the program. It reloads
// from the shared state without storing first, so text typed since the last store is replaced.
void InputBoxFrm::activate()
{
    selectTab(EntryKind::OneDate);
}

bool InputBoxFrm::beforeTabInput()
{
    // A click on a tab does not take the focus from an alarm box, so the box
    // is checked here; out of range, the tab stays.
    if (!m_alarmChecks->settle())
        return false;
    // Before the tab strip changes its selection: what is shown belongs to
    // the tab still selected.
    StoreCurrentTab();
    return true;
}

MessageBox::Answer InputBoxFrm::showMessage(MessageBox::Icon icon, const QString &title, const QString &text)
{
    // The hourglass of a longer step is not the pointer for the message.
    const bool waiting = m_wait.has_value();
    m_wait.reset();
    // While the editor is hidden, as when collecting entries for a first opening raises a notice,
    // the calendar window carries the message.
    QWidget *parent = isVisible() ? this : m_calendar.calendarWindow();
    const MessageBox::Answer answer = m_messages.show(parent, icon, title, text);
    // The guard in OpenScheduleEditor() clears this new hourglass just as it would have cleared
    // the first.
    if (waiting)
        m_wait.emplace();
    // Not every window manager gives the focus back to a tool window when its
    // message box closes; the user is to go on typing here.
    if (isVisible())
        activateWindow();
    return answer;
}

void InputBoxFrm::showNotice(const EditNotice &notice)
{
    showMessage(iconOf(notice.level), notice.title, notice.text);
}

// Handed to the alarm checks as a callback. A button that is no longer down when the mouse is
// released emits no click, so its action does not run.
void InputBoxFrm::letGoOfPresses()
{
    const EditorControls &c = m_controls;
    for (QPushButton *button : {c.save, c.cancel, c.deleteButton, c.clearAlarm})
        button->setDown(false);
    c.colors->hidePopup();
}

void InputBoxFrm::save()
{
    if (!m_alarmChecks->settle())
        return;
    const std::optional<EntryKind> kind = selectedKind();
    if (kind)
        m_state.TabTexts[indexOf(*kind)] = m_controls.text->toPlainText();
    // Checked while the window is still open, so a refused save leaves the input in place to be
    // corrected.
    if (const std::optional<EditNotice> refusal = ScheduleEdits::saveRefusal(m_state.TabTexts)) {
        showNotice(*refusal);
        return;
    }

    // Taken now: the events let run below may reach the editor again.
    const EditedDate date = m_date;
    const ScheduleEdits::DateForm form{m_state.TabTexts, m_state.TabColors, m_controls.hour->currentText(),
                                       m_controls.minute->currentText()};

    hide();
    // Cleared before events run below, so that an opening triggered there finds the editor closed.
    // Such an opening would overwrite m_date and the shared texts, but the copies above keep what
    // is being saved.
    m_state.EditorOpen = false;
    m_calendar.UpdateCalendarZOrder();
    // The calendar repaints without the editor before the table changes.
    m_desktop.letWindowEventsRun();

    ScheduleEdits::saveEntries(m_state.table, date, form);
    redrawAfterChange(date, false);
}

void InputBoxFrm::cancel()
{
    if (!m_alarmChecks->settle())
        return;
    // Nothing is written, and the leftover working copy is emptied by the next opening. Deletions
    // and cleared alarms are already in the table and are not undone.
    hide();
    m_state.EditorOpen = false;
    m_calendar.UpdateCalendarZOrder();
}

void InputBoxFrm::deleteEntries()
{
    if (!m_alarmChecks->settle())
        return;
    const std::optional<EntryKind> kind = selectedKind();
    if (!kind)
        return;
    // The change signal this sends is ignored by onTextChanged(), as the box is empty, so the mark
    // and the button can be switched off below.
    m_controls.text->clear();
    m_state.TabTexts[indexOf(*kind)].clear();
    setTabHighlighted(*kind, false);
    m_controls.deleteButton->setEnabled(false);
    m_controls.colors->setCurrentIndex(0);
    m_state.TabColors[indexOf(*kind)] = 0;

    const EditedDate date = m_date;
    ScheduleEdits::deleteEntries(m_state.table, date, *kind);
    redrawAfterChange(date, true);
}

void InputBoxFrm::redrawAfterChange(const EditedDate &date, bool drawCalendar)
{
    m_state.noteTableEdited();
    const bool listShown = m_state.ListOpen && m_monthList;
    // After a save with the month list shown, the calendar is not drawn from here; after a delete
    // it is drawn in both cases.
    if (drawCalendar || !listShown)
        m_calendar.DrawCalendarMonth(date.monthText());
    if (listShown) {
        m_monthList->FillMonthList();
        // The row is remembered and the stored one set to 0, so SelectListRow() is not called with
        // the stored row already equal to the one asked for.
        const int row = m_state.ListSelectedRow;
        m_state.ListSelectedRow = 0;
        m_monthList->SelectListRow(row);
    }
}

void InputBoxFrm::clearAlarm()
{
    if (!m_alarmChecks->settle())
        return;
    // The alarm row is visible only on the one-date tab, so the text box holds that tab's text
    // here.
    m_state.TabTexts[indexOf(EntryKind::OneDate)] = m_controls.text->toPlainText();
    ScheduleEdits::clearAlarm(m_state.table, m_date);
    m_state.noteTableEdited();
    emptyBox(m_controls.hour);
    emptyBox(m_controls.minute);
    // Last, because emptying the boxes above enables the button again.
    m_controls.clearAlarm->setEnabled(false);
}

// Closing by the title bar skips the alarm checks, so a wrong time cannot hold the window open,
// and nothing is saved. The state is brought up to date before unloaded() tells the listeners.
void InputBoxFrm::closeEvent(QCloseEvent *event)
{
    m_state.EditorOpen = false;
    m_calendar.UpdateCalendarZOrder();
    event->accept();
    Q_EMIT unloaded();
}
