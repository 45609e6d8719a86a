#include "dialogs/JumpFrm.h"

#include "app/AppState.h"
#include "app/CalendarControl.h"
#include "app/MonthListControl.h"
#include "dialogs/DigitKeyFilter.h"
#include "dialogs/JumpInput.h"
#include "platform/Clock.h"
#include "platform/DesktopWindowing.h"
#include "platform/MessageBox.h"
#include "platform/UnitGeometry.h"
#include "platform/UnitLabel.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString Caption = u"ジャンプ指定"_s;

QLineEdit *makeBox(QWidget *parent, const char *name, const QRect &place)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(place);
    new DigitKeyFilter(box);
    return box;
}

// A vertical scroll bar used as a spin: its minimum lies at the top, so the
// upper arrow lowers the value and the lower arrow raises it.
QScrollBar *makeSpin(QWidget *parent, const char *name, int minimum, int maximum, const QRect &place)
{
    auto *spin = new QScrollBar(Qt::Vertical, parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(minimum, maximum);
    spin->setSingleStep(1);
    spin->setPageStep(1);
    spin->setValue(minimum);
    spin->setGeometry(place);
    return spin;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption, const QRect &place)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    button->setGeometry(place);
    return button;
}

// The box shows its spin's value with the caret after the last character.
void showValue(QLineEdit *box, int value)
{
    box->setText(QString::number(value));
    box->setCursorPosition(int(box->text().size()));
}

} // namespace

JumpFrm::JumpFrm(AppState &state, CalendarControl &calendar, MessageBox &messages, const Clock &clock,
                 DesktopWindowing &desktop, MonthListControl *monthList, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_state(state), m_calendar(calendar), m_messages(messages), m_monthList(monthList)
{
    setObjectName(u"JumpFrm"_s);
    setWindowTitle(Caption);
    // The whole area the controls were laid out in; the window may be
    // resized, the controls stay where they are.
    resize(UnitGeometry::size(2880, 1020));
    buildControls();
    load(clock);

    desktop.centre(this);
}

JumpFrm::~JumpFrm() = default;

void JumpFrm::buildControls()
{
    makeUnitLabel(this, "Label1", u"西暦"_s, 120, 170);
    m_year = makeBox(this, "Text1", UnitGeometry::rect(600, 120, 615, 270));
    m_yearSpin = makeSpin(this, "VScroll1", JumpInput::FirstYear, JumpInput::LastYear,
                          UnitGeometry::rect(1200, 120, 200, 255));
    makeUnitLabel(this, "Label2", u"年"_s, 1440, 170);
    m_month = makeBox(this, "Text2", UnitGeometry::rect(1800, 120, 495, 270));
    m_monthSpin = makeSpin(this, "VScroll2", 1, 12, UnitGeometry::rect(2280, 120, 200, 255));
    makeUnitLabel(this, "Label3", u"月"_s, 2520, 170);
    m_ok = makeButton(this, "Command1", u"&OK"_s, UnitGeometry::rect(480, 600, 855, 300));
    m_cancel = makeButton(this, "Command2", u"ｷｬﾝｾﾙ"_s, UnitGeometry::rect(1560, 600, 855, 300));

    // What a screen reader tells of each box and spin: the label before it
    // or the unit after it.
    m_year->setAccessibleName(u"西暦"_s);
    m_yearSpin->setAccessibleName(u"西暦"_s);
    m_month->setAccessibleName(u"月"_s);
    m_monthSpin->setAccessibleName(u"月"_s);

    // The spins step from their own value, whatever the boxes hold.
    connect(m_yearSpin, &QScrollBar::valueChanged, this, [this](int value) { showValue(m_year, value); });
    connect(m_monthSpin, &QScrollBar::valueChanged, this, [this](int value) { showValue(m_month, value); });
    m_year->installEventFilter(this);
    m_month->installEventFilter(this);
    connect(m_ok, &QPushButton::clicked, this, &JumpFrm::jump);
    connect(m_cancel, &QPushButton::clicked, this, &JumpFrm::close);

    setTabOrder(m_year, m_month);
    setTabOrder(m_month, m_ok);
    setTabOrder(m_ok, m_cancel);
}

void JumpFrm::load(const Clock &clock)
{
    const QDate today = clock.today();
    // A clock outside the years a jump can reach shows the nearest of them,
    // which the spin can hold.
    m_yearSpin->setValue(std::clamp(today.year(), JumpInput::FirstYear, JumpInput::LastYear));
    m_monthSpin->setValue(today.month());
    // Shown even where setting the value raised no change (January).
    showValue(m_year, m_yearSpin->value());
    showValue(m_month, m_monthSpin->value());

    m_state.JumpOpen = true;
    m_calendar.disableCalendar();
}

void JumpFrm::jump()
{
    const JumpInput::Result input = JumpInput::read(m_year->text(), m_month->text());
    if (!input.ok()) {
        m_messages.show(this, MessageBox::Icon::Information, Caption, input.message);
        return;
    }
    hide();
    if (m_state.ListOpen && m_monthList)
        m_monthList->showListMonth(input.monthText); // the calendar keeps its month
    else
        m_calendar.DrawCalendarMonth(input.monthText); // clears and redraws the whole panel
    close();
}

void JumpFrm::unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_state.JumpOpen = false;
    m_calendar.UpdateCalendarZOrder();
    Q_EMIT unloaded();
}

void JumpFrm::closeEvent(QCloseEvent *event)
{
    unload();
    event->accept();
}

bool JumpFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && (watched == m_year || watched == m_month)) {
        // After the focus has settled: a click that brought it would
        // otherwise put the caret where it landed.
        auto *box = static_cast<QLineEdit *>(watched);
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    }
    return QWidget::eventFilter(watched, event);
}
