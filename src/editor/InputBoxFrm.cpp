#include "editor/InputBoxFrm.h"

#include "app/AppState.h"
#include "app/CalendarControl.h"
#include "app/MonthListControl.h"
#include "editor/ColorSwatches.h"
#include "platform/SystemColors.h"
#include "platform/Units.h"
#include "schedule/AlarmRules.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

const QString EditorCaption = u"予定編集"_s;
const QString ProgramTitle = u"Kumomado"_s;

// The system colour of menu bars, which a refused tab's text box shows.
constexpr qint32 MenuBarColor = qint32(0x80000004u);

// Places and sizes, in units of 1/1440 inch.
struct UnitRect
{
    int left;
    int top;
    int width;
    int height;
};

constexpr int FormWidth = 5490;
constexpr int FormHeight = 3150;
constexpr UnitRect TabStripRect{45, 120, 5340, 2535};
constexpr UnitRect TextRect{120, 840, 5115, 1350};
constexpr UnitRect ColorPanelRect{120, 2280, 1215, 340};
constexpr UnitRect ColorComboRect{600, 0, 600, 315};
constexpr UnitRect AlarmRowRect{1440, 2250, 2655, 345};
constexpr UnitRect HourRect{600, 15, 615, 300};
constexpr UnitRect MinuteRect{1320, 15, 615, 300};
constexpr UnitRect ClearAlarmRect{1920, 15, 615, 300};
constexpr UnitRect DeleteRect{4320, 2280, 975, 300};
constexpr UnitRect SaveRect{2880, 2760, 1215, 300};
constexpr UnitRect CancelRect{4200, 2760, 1215, 300};
constexpr int LabelTop = 45;
constexpr int ColonLeft = 1230;
constexpr int DateLabelLeft = 120;
constexpr int DateLabelTop = 2760;

QRect toPixels(const UnitRect &r)
{
    return QRect(Units::toPixels(r.left), Units::toPixels(r.top), Units::toPixels(r.width),
                 Units::toPixels(r.height));
}

QLabel *makeLabel(QWidget *parent, const char *name, const QString &caption, int leftUnits, int topUnits)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->move(Units::toPixels(leftUnits), Units::toPixels(topUnits));
    label->adjustSize();
    return label;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption, const QString &toolTip,
                        const UnitRect &rect)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(toolTip);
    button->setGeometry(toPixels(rect));
    return button;
}

QComboBox *makeAlarmBox(QWidget *parent, const char *name, const QStringList &items, const UnitRect &rect)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    // What is typed stays as typed: no completion into a listed value, no
    // new list items on Enter.
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    box->setGeometry(toPixels(rect));
    return box;
}

// The number a box's text begins with: leading blanks skipped, an optional
// sign, decimal digits (full-width ones too, as an input method may give
// them) with an optional fraction. A text that does not begin with a
// number gives 0.
double leadingNumber(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i).isSpace())
        ++i;
    QString ascii;
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+'))
        ascii += text.at(i++);
    bool anyDigit = false;
    auto takeDigits = [&] {
        while (i < n && text.at(i).isDigit()) {
            ascii += QChar(u'0' + text.at(i).digitValue());
            anyDigit = true;
            ++i;
        }
    };
    takeDigits();
    if (i < n && text.at(i) == u'.') {
        ascii += u'.';
        ++i;
        takeDigits();
    }
    if (!anyDigit)
        return 0;
    const double value = ascii.toDouble();
    return value == 0 ? 0 : value; // no "-0"
}

// A number in plain decimal notation: 7 rather than 07 or 7.0, 7.5 as 7.5.
QString plainNumber(double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

void setBoxText(QComboBox *box, const QString &text)
{
    box->setEditText(text);
}

void emptyBox(QComboBox *box)
{
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

} // namespace

InputBoxFrm::InputBoxFrm(AppState &state, CalendarControl &calendar, MessageBox &messages, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_state(state), m_calendar(calendar), m_messages(messages), m_userWindow(QGuiApplication::focusWindow())
{
    setObjectName(u"InputBoxFrm"_s);
    setWindowTitle(EditorCaption);
    setFixedSize(Units::toPixels(FormWidth), Units::toPixels(FormHeight));
    buildControls();
    load();

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }

    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            [this](QWindow *window) { onFocusWindowChanged(window); });
}

InputBoxFrm::~InputBoxFrm() = default;

void InputBoxFrm::buildControls()
{
    // The page of the tab strip lies under the tabs; the text box and the
    // panels lie on it, placed from the form's top left.
    m_tabPage = new QFrame(this);
    m_tabPage->setObjectName(u"TabStrip1Page"_s);
    m_tabPage->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);

    m_tabStrip = new QTabBar(this);
    m_tabStrip->setObjectName(u"TabStrip1"_s);
    m_tabStrip->setExpanding(false);
    m_tabStrip->setUsesScrollButtons(true);
    m_tabStrip->setElideMode(Qt::ElideNone);
    m_tabStrip->setDrawBase(false);
    for (const QString &placeholder : {u"####年##月##日(#)"_s, u"毎年##月##日"_s, u"毎年##月第#＃曜日"_s,
                                       u"毎月##日"_s, u"毎月第#＃曜日"_s}) {
        const int index = m_tabStrip->addTab(placeholder);
        m_tabStrip->setTabData(index, false);
    }
    const QRect strip = toPixels(TabStripRect);
    const int tabHeight = m_tabStrip->sizeHint().height();
    m_tabStrip->setGeometry(strip.left(), strip.top(), strip.width(), tabHeight);
    m_tabPage->setGeometry(strip.left(), strip.top() + tabHeight - 1, strip.width(),
                           strip.height() - tabHeight + 1);
    m_tabStrip->installEventFilter(this);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(u"Text1"_s);
    m_text->setGeometry(toPixels(TextRect));
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setTabChangesFocus(true);
    QFont textFont(u"ＭＳ ゴシック"_s, 9);
    textFont.setStyleHint(QFont::TypeWriter);
    m_text->setFont(textFont);

    m_colorPanel = new QWidget(this);
    m_colorPanel->setObjectName(u"Picture2"_s);
    m_colorPanel->setGeometry(toPixels(ColorPanelRect));
    m_colorLabel = makeLabel(m_colorPanel, "Label1", u"表示色:"_s, 0, LabelTop);
    m_colors = new QComboBox(m_colorPanel);
    m_colors->setObjectName(u"ImageCombo1"_s);
    m_colors->setGeometry(toPixels(ColorComboRect));
    m_colors->setIconSize(QSize(ColorSwatches::PictureSize, ColorSwatches::PictureSize));

    m_alarmRow = new QWidget(this);
    m_alarmRow->setObjectName(u"Picture1"_s);
    m_alarmRow->setGeometry(toPixels(AlarmRowRect));
    m_alarmLabel = makeLabel(m_alarmRow, "Label2", u"ｱﾗｰﾑ:"_s, 0, LabelTop);
    QStringList hours;
    for (int h = 9; h <= 22; ++h)
        hours << QString::number(h);
    QStringList minutes;
    for (int m = 0; m <= 50; m += 10)
        minutes << QString::number(m).rightJustified(2, u'0');
    m_hour = makeAlarmBox(m_alarmRow, "Combo2", hours, HourRect);
    m_colonLabel = makeLabel(m_alarmRow, "Label3", u"："_s, ColonLeft, LabelTop);
    m_minute = makeAlarmBox(m_alarmRow, "Combo3", minutes, MinuteRect);
    m_clearAlarmButton = makeButton(m_alarmRow, "Command4", u"解除"_s, u"ｱﾗｰﾑの解除"_s, ClearAlarmRect);
    m_hour->installEventFilter(this);
    m_minute->installEventFilter(this);

    m_deleteButton = makeButton(this, "Command3", u"削除(&D)"_s, u"予定の削除"_s, DeleteRect);
    m_saveButton = makeButton(this, "Command1", u"保存(&S)"_s, u"保存して閉じる"_s, SaveRect);
    m_cancelButton = makeButton(this, "Command2", u"ｷｬﾝｾﾙ(&C)"_s, u"閉じる"_s, CancelRect);

    m_dateLabel = makeLabel(this, "Label4", QString(), DateLabelLeft, DateLabelTop);
    m_dateLabel->setVisible(false);

    setTabOrder(m_tabStrip, m_text);
    setTabOrder(m_text, m_colors);
    setTabOrder(m_colors, m_hour);
    setTabOrder(m_hour, m_minute);
    setTabOrder(m_minute, m_clearAlarmButton);
    setTabOrder(m_clearAlarmButton, m_deleteButton);
    setTabOrder(m_deleteButton, m_saveButton);
    setTabOrder(m_saveButton, m_cancelButton);

    connect(m_tabStrip, &QTabBar::currentChanged, this, [this] { switchTab(); });
    connect(m_text, &QPlainTextEdit::textChanged, this, &InputBoxFrm::onTextChanged);
    connect(m_colors, &QComboBox::activated, this, &InputBoxFrm::onColorChosen);
    connect(m_hour, &QComboBox::editTextChanged, this, [this] { m_clearAlarmButton->setEnabled(true); });
    connect(m_minute, &QComboBox::editTextChanged, this, [this] { m_clearAlarmButton->setEnabled(true); });
    connect(m_hour, &QComboBox::activated, this, &InputBoxFrm::onHourChosen);
    connect(m_minute, &QComboBox::activated, this, &InputBoxFrm::onMinuteChosen);
    connect(m_saveButton, &QPushButton::clicked, this, &InputBoxFrm::save);
    connect(m_cancelButton, &QPushButton::clicked, this, &InputBoxFrm::cancel);
    connect(m_deleteButton, &QPushButton::clicked, this, &InputBoxFrm::deleteEntries);
    connect(m_clearAlarmButton, &QPushButton::clicked, this, &InputBoxFrm::clearAlarm);
}

void InputBoxFrm::load()
{
    for (int item = 1; item <= ColorSwatches::ItemCount; ++item) {
        const int picture = item == 1 ? ColorSwatches::standardPictureFor(0) : item;
        m_colors->addItem(QIcon(ColorSwatches::picture(picture)), ColorSwatches::itemCaption(item));
    }
    m_colors->setCurrentIndex(0);
    // The box is as narrow as its place in the form; its list shows the
    // captions beside the swatches.
    m_colors->view()->setMinimumWidth(m_colors->sizeHint().width());
    emptyBox(m_hour);
    emptyBox(m_minute);
    m_clearAlarmButton->setEnabled(false);

    m_calendar.disableCalendar();

    for (QWidget *panel : {m_colorPanel, m_alarmRow}) {
        panel->setAutoFillBackground(true);
        panel->setBackgroundRole(QPalette::Window);
        panel->setPalette(palette());
    }
}

int InputBoxFrm::selectedTab() const
{
    return m_tabStrip->currentIndex() + 1;
}

bool InputBoxFrm::isTabHighlighted(int tab) const
{
    return m_tabStrip->tabData(tab - 1).toBool();
}

void InputBoxFrm::setTabHighlighted(int tab, bool on)
{
    // Shown in the highlight colour of the palette, so the mark follows the
    // desktop's colour scheme.
    m_tabStrip->setTabData(tab - 1, on);
    m_tabStrip->setTabTextColor(tab - 1, on ? palette().color(QPalette::Highlight) : QColor());
}

void InputBoxFrm::setTextEnabled(bool enabled)
{
    m_text->setEnabled(enabled);
    QPalette p = m_text->palette();
    p.setColor(QPalette::Base, enabled ? SystemColors::toQColor(SystemColors::WindowBackground)
                                       : SystemColors::toQColor(MenuBarColor));
    m_text->setPalette(p);
}

void InputBoxFrm::StoreCurrentTab()
{
    const int index = m_tabStrip->currentIndex();
    if (index < 0 || index >= EditedDate::TabCount)
        return;
    m_state.TabTexts[index] = m_text->toPlainText();
    m_state.TabColors[index] = ColorSwatches::colorForItem(m_colors->currentIndex() + 1);
}

void InputBoxFrm::ChangeAppointmentColor()
{
    const int index = m_tabStrip->currentIndex();
    if (index < 0 || index >= EditedDate::TabCount)
        return;
    m_colors->setCurrentIndex(ColorSwatches::itemForColor(m_state.TabColors[index]) - 1);
}

void InputBoxFrm::selectTab(int tab)
{
    if (m_tabStrip->currentIndex() != tab - 1)
        m_tabStrip->setCurrentIndex(tab - 1); // runs the tab switch
    else
        switchTab();
}

void InputBoxFrm::switchTab()
{
    const int tab = selectedTab();
    if (tab < 1)
        return;
    setTextEnabled(true);
    m_alarmRow->setVisible(tab == 1);
    if (m_date.isValid() && m_date.refusesTab(tab)) {
        setTextEnabled(false);
        showMessage(MessageBox::Icon::Information, ProgramTitle, u"第４週以降の予定は作成できません。"_s);
    }

    const QString &text = m_state.TabTexts[tab - 1];
    m_text->setPlainText(text);
    m_text->moveCursor(QTextCursor::End);
    if (m_text->isEnabled())
        m_text->setFocus(Qt::OtherFocusReason);

    m_deleteButton->setEnabled(!text.isEmpty());
    setTabHighlighted(tab, !text.isEmpty());
    ChangeAppointmentColor();
}

void InputBoxFrm::onTextChanged()
{
    if (m_text->toPlainText().isEmpty())
        return;
    m_deleteButton->setEnabled(true);
    setTabHighlighted(selectedTab(), true);
}

void InputBoxFrm::onColorChosen()
{
    StoreCurrentTab();
    if (m_text->isEnabled())
        m_text->setFocus(Qt::OtherFocusReason);
}

void InputBoxFrm::markTyping(QComboBox *box)
{
    m_typedBox = box;
    QTimer::singleShot(0, this, [this] { m_typedBox = nullptr; });
}

void InputBoxFrm::onHourChosen()
{
    m_clearAlarmButton->setEnabled(true);
    if (m_typedBox == m_hour)
        return;
    if (m_minute->currentText().trimmed().isEmpty())
        setBoxText(m_minute, u"00"_s);
}

void InputBoxFrm::onMinuteChosen()
{
    m_clearAlarmButton->setEnabled(true);
    if (m_typedBox == m_minute)
        return;
    if (m_minute->currentText() == u"0"_s)
        setBoxText(m_minute, u"00"_s);
}

void InputBoxFrm::OpenScheduleEditor(int year, int month, int day)
{
    const EditedDate date(year, month, day);
    if (!date.isValid())
        return; // callers name days of the month they show; anything else opens nothing

    m_wait.emplace();
    const auto restorePointer = qScopeGuard([this] { m_wait.reset(); });
    m_filling = true;
    const auto endFilling = qScopeGuard([this] { m_filling = false; });

    m_state.TabTexts.fill(QString());
    m_state.TabColors.fill(0);
    m_text->clear();
    emptyBox(m_hour);
    emptyBox(m_minute);
    if (m_state.EditorOpen)
        selectTab(1); // drops what was not saved for the other date

    m_state.EditorOpen = true;
    m_calendar.disableCalendar();

    m_colors->setItemIcon(
        0, QIcon(ColorSwatches::picture(ColorSwatches::standardPictureFor(date.weekdayNumber()))));
    m_colors->setCurrentIndex(0);
    m_date = date;
    m_dateLabel->setText(date.text());
    for (int tab = 1; tab <= EditedDate::TabCount; ++tab)
        m_tabStrip->setTabText(tab - 1, date.caption(tab));

    collectEntries();
    showEditor();

    for (int tab = 1; tab <= EditedDate::TabCount; ++tab) {
        if (!m_state.TabTexts[tab - 1].isEmpty()) {
            selectTab(tab);
            break;
        }
    }
    for (int tab = 1; tab <= EditedDate::TabCount; ++tab)
        setTabHighlighted(tab, !m_state.TabTexts[tab - 1].isEmpty());
    if (m_text->isEnabled()) {
        m_text->setFocus(Qt::OtherFocusReason);
        m_text->moveCursor(QTextCursor::End);
    }
    ChangeAppointmentColor();
    m_calendar.disableCalendar();
}

void InputBoxFrm::collectEntries()
{
    ScheduleTable &table = m_state.table;
    // By index: a message below lets events run, and the table is looked up
    // afresh after it.
    for (int i = 0; i < table.walkEnd(); ++i) {
        const ScheduleEntry entry = table.Schedules.at(i);
        const int tab = m_date.tabOf(entry);
        if (tab == 0)
            continue;
        m_state.TabTexts[tab - 1] = entry.text;
        m_state.TabColors[tab - 1] = entry.colorNumber;
        if (tab != 1 || entry.alarm.isEmpty())
            continue;
        if (const std::optional<QTime> time = AlarmRules::parseAlarmTime(entry.alarm)) {
            setBoxText(m_hour, QString::number(time->hour()));
            setBoxText(m_minute, QString::number(time->minute()));
            continue;
        }
        showMessage(MessageBox::Icon::Warning, u"アラーム形式のエラー"_s,
                    entry.dateKey + u"\r\n"_s + u"アラームの形式が誤っています。("_s + entry.alarm +
                        u")\r\n"_s + u"このアラームは無視されます。\r\n"_s +
                        u"もう一度この日のアラームを設定しなおしてください。\r\n\r\n"_s +
                        u"(時刻として読めません:Error 13)"_s);
        if (i < table.walkEnd())
            table.Schedules[i].alarm.clear();
    }
}

void InputBoxFrm::showEditor()
{
    // The window system's activation that follows a show is this very
    // opening, whose Activate runs here and now: before the opening selects
    // the first tab with text, not after it.
    m_skipNextActivation = !(isVisible() && isActiveWindow());
    show();
    raise();
    activateWindow();
    activate();
}

void InputBoxFrm::activate()
{
    selectTab(1);
}

void InputBoxFrm::onFocusWindowChanged(QWindow *window)
{
    if (!window)
        return; // focus passing between windows, or leaving the program
    if (isMessageWindow(window)) {
        m_inMessage = true;
        return;
    }
    // The first window after a message box is where the window manager put
    // the focus back, not a window the user went to: the user is still where
    // the message found them. (Under some window managers it is not the
    // editor even when the message was the editor's own.)
    const bool backFromMessage = std::exchange(m_inMessage, false);
    QWindow *previous = m_userWindow;
    if (!backFromMessage || window == windowHandle())
        m_userWindow = window;
    if (window != windowHandle() || !isVisible())
        return;
    if (m_skipNextActivation) {
        m_skipNextActivation = false;
        return;
    }
    // Activate selects the first tab when the user comes back from another
    // window of the program, such as the month list. Coming back from a
    // message box or from another program keeps the tab and what was typed
    // into it.
    if (backFromMessage || !previous || previous == window)
        return;
    activate();
}

bool InputBoxFrm::isMessageWindow(QWindow *window) const
{
    if (windowHandle() && window->transientParent() == windowHandle())
        return true;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *widget : windows) {
        if (widget->windowHandle() == window)
            return qobject_cast<const QMessageBox *>(widget) != nullptr;
    }
    return false;
}

bool InputBoxFrm::boxHasFocus(const QComboBox *box) const
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && (focus == box || box->isAncestorOf(focus));
}

bool InputBoxFrm::runPendingCheck()
{
    QComboBox *box = m_pendingCheck;
    m_pendingCheck = nullptr;
    return !box || !isVisible() || checkAlarmBox(box);
}

bool InputBoxFrm::settleAlarmBoxes()
{
    if (!runPendingCheck())
        return false;
    // A button's access key clicks without taking the focus from the box,
    // and a click on a tab leaves it there too: the box is left all the same.
    for (QComboBox *box : {m_hour, m_minute}) {
        if (boxHasFocus(box))
            return checkAlarmBox(box);
    }
    return true;
}

bool InputBoxFrm::checkAlarmBox(QComboBox *box)
{
    if (m_checkingBox)
        return true;
    m_checkingBox = true;
    const auto done = qScopeGuard([this] { m_checkingBox = false; });

    const double value = leadingNumber(box->currentText());
    setBoxText(box, plainNumber(value));
    const bool hour = box == m_hour;
    if (value >= 0 && value < (hour ? 24 : 60))
        return true;

    if (hour)
        showMessage(MessageBox::Icon::Warning, u"アラーム設定"_s, u"時間には0～23の値を指定してください。"_s);
    else
        showMessage(MessageBox::Icon::Warning, u"ｱﾗｰﾑ設定"_s, u"時間には0～59の値を指定してください。"_s);
    // The press that took the focus away has reached its button or list,
    // but the message took the release: let go of them.
    for (QPushButton *button : {m_saveButton, m_cancelButton, m_deleteButton, m_clearAlarmButton})
        button->setDown(false);
    m_colors->hidePopup();
    box->setFocus(Qt::OtherFocusReason);
    return false;
}

bool InputBoxFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tabStrip) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            // A click on a tab does not take the focus from an alarm box, so
            // the box is checked here; out of range, the tab stays.
            if (!settleAlarmBoxes())
                return true;
            // Before the tab strip changes its selection: what is shown
            // belongs to the tab still selected.
            StoreCurrentTab();
            break;
        default:
            break;
        }
    } else if (watched == m_hour || watched == m_minute) {
        auto *box = static_cast<QComboBox *>(watched);
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            // Qt reports a typed text that equals a list item as chosen when
            // the box is left; that is no choice from the list.
            markTyping(box);
            // Only the user leaving the box counts: not the window losing the
            // activation (a message box, another window) nor the box's own
            // list. The check waits until the press that moved the focus has
            // reached its button, so a message cannot leave that button half
            // pressed.
            if (!m_filling && isVisible() && reason != Qt::ActiveWindowFocusReason &&
                reason != Qt::PopupFocusReason) {
                m_pendingCheck = box;
                QTimer::singleShot(0, this, [this] { runPendingCheck(); });
            }
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                markTyping(box); // the same report on Enter
        }
    }
    return QWidget::eventFilter(watched, event);
}

MessageBox::Answer InputBoxFrm::showMessage(MessageBox::Icon icon, const QString &title, const QString &text)
{
    // The hourglass of a longer step is not the pointer for the message.
    const bool waiting = m_wait.has_value();
    m_wait.reset();
    QWidget *parent = isVisible() ? this : m_calendar.calendarWindow();
    const MessageBox::Answer answer = m_messages.show(parent, icon, title, text);
    if (waiting)
        m_wait.emplace();
    // Not every window manager gives the focus back to a tool window when its
    // message box closes; the user is to go on typing here.
    if (isVisible())
        activateWindow();
    return answer;
}

void InputBoxFrm::save()
{
    if (!settleAlarmBoxes())
        return;
    const int tab = selectedTab();
    m_state.TabTexts[tab - 1] = m_text->toPlainText();
    if (std::all_of(m_state.TabTexts.cbegin(), m_state.TabTexts.cend(),
                    [](const QString &text) { return text.isEmpty(); })) {
        showMessage(MessageBox::Icon::Information, EditorCaption, u"予定の内容がありません。"_s);
        return;
    }

    // Taken now: the events let run below may reach the editor again.
    const EditedDate date = m_date;
    const std::array<QString, 5> texts = m_state.TabTexts;
    const std::array<int, 5> colors = m_state.TabColors;
    const QString hour = m_hour->currentText();
    const QString minute = m_minute->currentText();
    const QString alarm = hour.isEmpty() || minute.isEmpty() ? QString() : hour + u':' + minute;

    hide();
    m_state.EditorOpen = false;
    m_calendar.UpdateCalendarZOrder();
    // The calendar repaints without the editor before the table changes.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    ScheduleTable &table = m_state.table;
    for (int t = 1; t <= EditedDate::TabCount; ++t) {
        const QString &text = texts[t - 1];
        if (text.isEmpty())
            continue;
        bool updated = false;
        for (int i = 0; i < table.walkEnd() && !updated; ++i) {
            ScheduleEntry &entry = table.Schedules[i];
            if (!date.matchesTab(entry, t))
                continue;
            entry.text = text;
            entry.colorNumber = colors[t - 1];
            if (t == 1)
                entry.alarm = alarm;
            updated = true;
        }
        if (!updated)
            table.append(date.newEntry(t, text, colors[t - 1], alarm));
    }
    redrawAfterChange(date, false);
}

void InputBoxFrm::cancel()
{
    if (!settleAlarmBoxes())
        return;
    hide();
    m_state.EditorOpen = false;
    m_calendar.UpdateCalendarZOrder();
}

void InputBoxFrm::deleteEntries()
{
    if (!settleAlarmBoxes())
        return;
    const int tab = selectedTab();
    m_text->clear();
    m_state.TabTexts[tab - 1].clear();
    setTabHighlighted(tab, false);
    m_deleteButton->setEnabled(false);
    m_colors->setCurrentIndex(0);
    m_state.TabColors[tab - 1] = 0;

    const EditedDate date = m_date;
    ScheduleTable &table = m_state.table;
    for (int i = 0; i < table.walkEnd(); ++i) {
        if (date.matchesTab(table.Schedules.at(i), tab))
            table.remove(i);
    }
    redrawAfterChange(date, true);
}

void InputBoxFrm::redrawAfterChange(const EditedDate &date, bool drawCalendar)
{
    const bool listShown = m_state.ListOpen && m_monthList;
    if (drawCalendar || !listShown)
        m_calendar.DrawCalendarMonth(date.monthText());
    if (listShown) {
        m_monthList->FillMonthList();
        const int row = m_state.ListSelectedRow;
        m_state.ListSelectedRow = 0;
        m_monthList->SelectListRow(row);
    }
}

void InputBoxFrm::clearAlarm()
{
    if (!settleAlarmBoxes())
        return;
    m_state.TabTexts[0] = m_text->toPlainText();
    ScheduleTable &table = m_state.table;
    for (int i = 0; i < table.walkEnd(); ++i) {
        if (m_date.isKeyOf(table.Schedules.at(i)))
            table.Schedules[i].alarm.clear();
    }
    emptyBox(m_hour);
    emptyBox(m_minute);
    m_clearAlarmButton->setEnabled(false);
}

void InputBoxFrm::closeEvent(QCloseEvent *event)
{
    m_state.EditorOpen = false;
    m_calendar.UpdateCalendarZOrder();
    event->accept();
    Q_EMIT unloaded();
}
