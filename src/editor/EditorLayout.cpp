#include "editor/EditorLayout.h"

#include "editor/ColorSwatches.h"
#include "editor/TabStrip.h"
#include "platform/UnitGeometry.h"
#include "platform/UnitLabel.h"
#include "platform/Units.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace EditorLayout {

namespace {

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
// In pixels: between the page's top edge and the text box, and between the
// colour box and the alarm row where the colour box pushes the row aside.
constexpr int PageClearance = 4;
constexpr int PanelGap = 4;
// Between a label and the box after it, where the box cannot keep its place.
constexpr int LabelGap = 4;

QRect toPixels(const UnitRect &r)
{
    return UnitGeometry::rect(r.left, r.top, r.width, r.height);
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

QComboBox *makeAlarmBox(QWidget *parent, const char *name, const QStringList &items)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    // What is typed stays as typed: no completion into a listed value, no
    // new list items on Enter.
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    return box;
}

void buildTabStrip(QWidget &form, EditorControls &c)
{
    // The strip holds its page, on which the text box and the panels lie,
    // placed from the form's top left. Two rows of tabs have room above the
    // text box; the rows are lowered to fit there, leaving the page's top
    // edge clear of the box.
    c.tabStrip = new TabStrip(&form);
    c.tabStrip->setObjectName(u"TabStrip1"_s);
    for (const QString &placeholder : {u"####年##月##日(#)"_s, u"毎年##月##日"_s, u"毎年##月第#＃曜日"_s,
                                       u"毎月##日"_s, u"毎月第#＃曜日"_s}) {
        const int index = c.tabStrip->addTab(placeholder);
        c.tabStrip->setTabData(index, false);
    }
    c.tabStrip->setGeometry(toPixels(TabStripRect));
    c.tabStrip->setMaximumTabsHeight(Units::toPixels(TextRect.top) - Units::toPixels(TabStripRect.top) -
                                     PageClearance);
}

// Puts a control of a panel at its place in the form, the panel having moved
// right by shift pixels, or after the control before it with the gap given
// where that place would not leave the gap; as wide as its place, or as its
// contents need where they need more.
void placeInRow(QWidget *control, const UnitRect &place, int shift, const QWidget *before, int gap,
                int neededWidth = 0)
{
    QRect r = toPixels(place);
    r.moveLeft(std::max(r.left() - shift, before->geometry().right() + 1 + gap));
    r.setWidth(std::max(r.width(), neededWidth));
    control->setGeometry(r);
}

// A panel as wide as its place, or as far as its last control reaches.
void fitPanel(QWidget *panel, const QRect &place, const QWidget *last)
{
    QRect r = place;
    r.setWidth(std::max(r.width(), last->geometry().right() + 1));
    panel->setGeometry(r);
}

void buildColorPanel(QWidget &form, EditorControls &c)
{
    c.colorPanel = new QWidget(&form);
    c.colorPanel->setObjectName(u"Picture2"_s);
    QLabel *label = makeUnitLabel(c.colorPanel, "Label1", u"表示色:"_s, 0, LabelTop);
    c.colors = new QComboBox(c.colorPanel);
    c.colors->setObjectName(u"ImageCombo1"_s);
    c.colors->setIconSize(QSize(ColorSwatches::PictureSize, ColorSwatches::PictureSize));
    for (int item = 1; item <= ColorSwatches::ItemCount; ++item) {
        const int picture = item == 1 ? ColorSwatches::standardPictureFor(0) : item;
        c.colors->addItem(QIcon(ColorSwatches::picture(picture)), ColorSwatches::itemCaption(item));
    }
    c.colors->setCurrentIndex(0);
    // The closed box shows the swatch and the caption beside it: as wide as
    // the style needs for them.
    placeInRow(c.colors, ColorComboRect, 0, label, 0, c.colors->sizeHint().width());
    c.colors->view()->setMinimumWidth(c.colors->sizeHint().width());
    fitPanel(c.colorPanel, toPixels(ColorPanelRect), c.colors);
}

void buildAlarmRow(QWidget &form, EditorControls &c)
{
    // After the colour box, which may be wider than its place.
    c.alarmRow = new QWidget(&form);
    c.alarmRow->setObjectName(u"Picture1"_s);
    const QRect place = toPixels(AlarmRowRect);
    QRect row = place;
    row.moveLeft(std::max(place.left(), c.colorPanel->geometry().right() + 1 + PanelGap));
    const int shift = row.left() - place.left();

    QLabel *label = makeUnitLabel(c.alarmRow, "Label2", u"ｱﾗｰﾑ:"_s, 0, LabelTop);
    QStringList hours;
    for (int h = 9; h <= 22; ++h)
        hours << QString::number(h);
    QStringList minutes;
    for (int m = 0; m <= 50; m += 10)
        minutes << QString::number(m).rightJustified(2, u'0');
    c.hour = makeAlarmBox(c.alarmRow, "Combo2", hours);
    placeInRow(c.hour, HourRect, shift, label, LabelGap);

    // The colon lies in the gap between the boxes, centred, so that neither
    // box covers it; the gap widens where the colon's strokes need more.
    QLabel *colon = makeUnitLabel(c.alarmRow, "Label3", u"："_s, ColonLeft, LabelTop);
    colon->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    const int colonGap = std::max(toPixels(MinuteRect).left() - toPixels(HourRect).right() - 1,
                                  colon->fontMetrics().boundingRect(colon->text()).width() + 2);
    c.minute = makeAlarmBox(c.alarmRow, "Combo3", minutes);
    placeInRow(c.minute, MinuteRect, shift, c.hour, colonGap);
    colon->setGeometry(c.hour->geometry().right() + 1, colon->y(),
                       c.minute->x() - c.hour->geometry().right() - 1, colon->height());

    c.clearAlarm = makeButton(c.alarmRow, "Command4", u"解除"_s, u"ｱﾗｰﾑの解除"_s, ClearAlarmRect);
    placeInRow(c.clearAlarm, ClearAlarmRect, shift, c.minute, 0);

    // No wider than its controls, so that it stays clear of the delete button.
    row.setWidth(c.clearAlarm->geometry().right() + 1);
    c.alarmRow->setGeometry(row);
}

} // namespace

EditorControls build(QWidget &form)
{
    form.setFixedSize(UnitGeometry::size(FormWidth, FormHeight));
    EditorControls c;
    buildTabStrip(form, c);

    c.text = new QPlainTextEdit(&form);
    c.text->setObjectName(u"Text1"_s);
    c.text->setGeometry(toPixels(TextRect));
    c.text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    c.text->setTabChangesFocus(true);
    QFont textFont(u"ＭＳ ゴシック"_s, 9);
    textFont.setStyleHint(QFont::TypeWriter);
    c.text->setFont(textFont);

    buildColorPanel(form, c);
    buildAlarmRow(form, c);

    c.deleteButton = makeButton(&form, "Command3", u"削除(&D)"_s, u"予定の削除"_s, DeleteRect);
    c.save = makeButton(&form, "Command1", u"保存(&S)"_s, u"保存して閉じる"_s, SaveRect);
    c.cancel = makeButton(&form, "Command2", u"ｷｬﾝｾﾙ(&C)"_s, u"閉じる"_s, CancelRect);

    c.dateLabel = makeUnitLabel(&form, "Label4", QString(), DateLabelLeft, DateLabelTop);
    c.dateLabel->setVisible(false);

    QWidget::setTabOrder(c.tabStrip, c.text);
    QWidget::setTabOrder(c.text, c.colors);
    QWidget::setTabOrder(c.colors, c.hour);
    QWidget::setTabOrder(c.hour, c.minute);
    QWidget::setTabOrder(c.minute, c.clearAlarm);
    QWidget::setTabOrder(c.clearAlarm, c.deleteButton);
    QWidget::setTabOrder(c.deleteButton, c.save);
    QWidget::setTabOrder(c.save, c.cancel);

    for (QWidget *panel : {c.colorPanel, c.alarmRow}) {
        panel->setAutoFillBackground(true);
        panel->setBackgroundRole(QPalette::Window);
        panel->setPalette(form.palette());
    }
    return c;
}

} // namespace EditorLayout
