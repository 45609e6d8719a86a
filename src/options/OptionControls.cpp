/*
 * Builds the widgets of the options dialog and hands them back as a struct of plain pointers; the
 * widgets belong to their Qt parents under the form, so copying the struct copies no control.
 * Places are given in layout units and turned into pixels, and boxes whose rows depend on text
 * size are passed to FrameFit once their children exist. The tab strip and its page come first,
 * then three panels lying on each other, the sample shared by them, the buttons, and the contents
 * of each panel. No signal is connected and no setting read here: OptionFrm does both afterwards.
 */
#include "options/OptionControls.h"

#include "options/ColorButton.h"
#include "options/FrameFit.h"
#include "options/OptionSample.h"
#include "platform/SystemColors.h"
#include "platform/UnitGeometry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include <algorithm>

using namespace Qt::StringLiterals;
using UnitGeometry::point;
using UnitGeometry::rect;

namespace {

// Returns the same pointer with its own type, so that a widget can be made, named and stored in
// one expression.
template <typename T> T *named(T *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

// A tab strip as the common control shows it: the tabs with the page they
// sit on, the page lying under the tabs.
QTabBar *makeTabStrip(QWidget *parent, const QString &name, const QStringList &tabs, const QRect &place,
                      QFrame **madePage)
{
    auto *page = named(new QFrame(parent), name + u"Page"_s);
    *madePage = page;
    page->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    auto *strip = named(new QTabBar(parent), name);
    strip->setExpanding(false);
    // The page's own frame serves as the edge under the tabs, so the strip draws no base line.
    strip->setDrawBase(false);
    strip->setElideMode(Qt::ElideNone);
    strip->setUsesScrollButtons(false);
    for (const QString &tab : tabs)
        strip->addTab(tab);
    strip->move(place.topLeft());
    // The size hint counts the captions, so it is taken only after the tabs are added. The strip
    // is as wide as its tabs need, not as wide as the given place.
    strip->resize(strip->sizeHint().width(), strip->sizeHint().height());
    const int tabsHeight = strip->height();
    // Only the top edge moves. With a place starting at 10 and a strip 30 pixels high, the page
    // starts at 10 + 28 = 38, two pixels under the tabs, and raising the strip then lets the tabs
    // cover the page's edge there.
    page->setGeometry(place.adjusted(0, tabsHeight - 2, 0, 0));
    strip->raise();
    return strip;
}

// The size comes from the text, and build() later reads the width to find where the font boxes can
// start.
QLabel *makeLabel(QWidget *parent, const QString &caption, const QPoint &place)
{
    auto *label = new QLabel(caption, parent);
    label->move(place);
    label->adjustSize();
    return label;
}

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption, const QRect &place)
{
    auto *button = named(new QPushButton(caption, parent), name);
    button->setAutoDefault(false);
    button->setGeometry(place);
    return button;
}

ColorButton *makeColorButton(QWidget *parent, const QString &name, const QRect &place)
{
    auto *button = named(new ColorButton(parent), name);
    button->setGeometry(place);
    return button;
}

// Serves check boxes and radio buttons alike: T needs a constructor taking a caption and a parent.
// The layout gives only the corner; the caption decides the size.
template <typename T>
T *makeSwitch(QWidget *parent, const QString &name, const QString &caption, const QPoint &place)
{
    auto *control = named(new T(caption, parent), name);
    control->move(place);
    control->adjustSize();
    return control;
}

// The label must exist before its box: as its buddy, the box takes the focus when the label's
// mnemonic, such as the F in "(&F)", is pressed.
QComboBox *makeList(QWidget *parent, const QString &name, const QRect &place, QLabel *label)
{
    auto *box = named(new QComboBox(parent), name);
    box->setGeometry(place);
    box->setMaxVisibleItems(16);
    label->setBuddy(box);
    return box;
}

} // namespace

OptionControls OptionControls::build(QWidget *form, const QString &sampleTitle)
{
    OptionControls c;
    QFrame *page = nullptr;
    c.tabStrip1 = makeTabStrip(form, u"TabStrip1"_s, {u"表示"_s, u"フォント"_s, u"カラー"_s},
                               rect(120, 120, 6135, 2910 + SwitchRow), &page);
    // The three panels share one rectangle, one for each tab, so only one may be visible at a
    // time; OptionFrm::selectTab sees to that. They are made after the page and therefore lie
    // above it.
    for (int i = 0; i < 3; ++i) {
        QWidget *panel = named(new QWidget(form), u"Picture1_%1"_s.arg(i));
        panel->setGeometry(rect(240, 480, 3495, 2435 + SwitchRow));
        FrameFit::placeOnPage(panel, page, 480, 2435 + SwitchRow);
        c.panels[std::size_t(i)] = panel;
    }

    // The sample, on every tab.
    c.sampleFrame = named(new QGroupBox(u"サンプル"_s, form), u"Frame4"_s);
    // The sample is taller than the 975 units it was laid out with: the
    // Japanese fonts here are taller, and the second week would be cut.
    c.sampleFrame->setGeometry(rect(3840, 720, 2295, 1830));
    c.desktopPic = named(new QWidget(c.sampleFrame), u"DesktopPic"_s);
    c.desktopPic->setGeometry(rect(120, 240, 2055, 1395));
    // A plain QWidget does not fill itself from its palette unless told to, and the desktop colour
    // set below would not be seen.
    c.desktopPic->setAutoFillBackground(true);
    QPalette desktop = c.desktopPic->palette();
    desktop.setColor(QPalette::Window, SystemColors::toQColor(SystemColors::Desktop));
    c.desktopPic->setPalette(desktop);
    // The sample is a child of the desktop area and smaller than it, so the desktop colour stays
    // visible around it.
    c.sample = new OptionSample(sampleTitle, c.desktopPic);
    c.sample->setGeometry(rect(120, 240, 1665, 1155));
    FrameFit::stackRows(c.sampleFrame, {{c.desktopPic}}, 240, 0);

    // The buttons stand 1320 units apart, 1215 of width and 105 of gap, at 3120 + 360 = 3480 units
    // from the top.
    c.buttons[0] = makeButton(form, u"Command1_0"_s, u"&OK"_s, rect(2400, 3120 + SwitchRow, 1215, 300));
    c.buttons[1] = makeButton(form, u"Command1_1"_s, u"更新"_s, rect(3720, 3120 + SwitchRow, 1215, 300));
    c.buttons[2] =
        makeButton(form, u"Command1_2"_s, u"キャンセル"_s, rect(5040, 3120 + SwitchRow, 1215, 300));

    // Panel "表示".
    QWidget *display = c.panels[0];
    const QString checkCaptions[5] = {u"カレンダの透明化"_s, u"カレンダの枠を表示"_s,
                                      u"[前月][次月]アイコンの表示"_s, u"起動時にタイトル表示"_s,
                                      u"常に最下位に表示"_s};
    // Rows are 360 units apart, so these five take 0 to 1440; Check6 follows at 1800 and Check7 at
    // 2160. The object names count from 1, the array from 0.
    for (int i = 0; i < 5; ++i)
        c.checks[std::size_t(i)] =
            makeSwitch<QCheckBox>(display, u"Check%1"_s.arg(i + 1), checkCaptions[i], point(120, 360 * i));
    c.holidays = makeSwitch<QCheckBox>(display, u"Check6"_s, u"祝日を表示"_s, point(120, 1800));
    c.autostart =
        makeSwitch<QCheckBox>(display, u"Check7"_s, u"ログイン時に起動"_s, point(120, 1800 + SwitchRow));

    // Panel "フォント".
    QWidget *fonts = c.panels[1];
    QFrame *fontPage = nullptr;
    c.tabStrip2 =
        makeTabStrip(fonts, u"TabStrip2"_s, {u"年/月/曜日"_s, u"日"_s}, rect(0, 120, 3495, 2295), &fontPage);
    c.picture3 = named(new QWidget(fonts), u"Picture3"_s);
    c.picture3->setGeometry(rect(120, 480, 3255, 1815));
    FrameFit::placeOnPage(c.picture3, fontPage, 480, 1815);
    const QString fontLabels[4] = {u"フォント名(&F):"_s, u"サイズ(&S):"_s, u"斜体文字(&I):"_s,
                                   u"太文字(&B):"_s};
    const int fontTops[4] = {0, 435, 795, 1155};
    const char *fontNames[4] = {"Combo1", "Combo2", "Combo3", "Combo4"};
    std::array<QLabel *, 4> labels{};
    int labelsWidth = 0;
    // All labels are made before any box, because the boxes share one left edge that depends on
    // the widest label.
    for (int i = 0; i < 4; ++i) {
        labels[std::size_t(i)] = makeLabel(c.picture3, fontLabels[i], point(0, fontTops[i] + 45));
        labelsWidth = std::max(labelsWidth, labels[std::size_t(i)]->width());
    }
    // The boxes stand at 1080 where the labels leave room; wider labels
    // push them right, and the name box ends at the panel's edge.
    const int boxesLeft = std::max(Units::toPixels(1080), labelsWidth + 4);
    std::array<QComboBox *, 4> boxes{};
    for (int i = 0; i < 4; ++i) {
        const int top = Units::toPixels(fontTops[i]);
        // The name box shrinks when the boxes move right: with a panel 217 pixels wide and a left
        // edge of 100, it gets at most 117. The three short boxes keep their width.
        const int width =
            i == 0 ? std::min(Units::toPixels(1935), c.picture3->width() - boxesLeft) : Units::toPixels(855);
        boxes[std::size_t(i)] =
            makeList(c.picture3, QString::fromLatin1(fontNames[i]),
                     QRect(boxesLeft, top, width, Units::toPixels(330)), labels[std::size_t(i)]);
    }
    c.fontName = boxes[0];
    c.fontSize = boxes[1];
    c.fontItalic = boxes[2];
    c.fontBold = boxes[3];
    c.fontDefaults = makeButton(c.picture3, u"Command5"_s, u"標準設定"_s, rect(2160, 1500, 1095, 300));

    // Panel "カラー".
    QWidget *colours = c.panels[2];
    c.dateColors = named(new QGroupBox(u"日付"_s, colours), u"Frame2"_s);
    c.dateColors->setGeometry(rect(0, 0, 1290, 2415));
    const QString colourLabels[6] = {u"平日"_s, u"土曜日"_s, u"日曜日"_s, u"年月"_s, u"文字影"_s, u"今日"_s};
    QList<QList<QWidget *>> colourRows;
    // This order is a contract: index i is also the button's place in OptionFrm's colour arrays
    // and the sample's ColorRole. Row i starts at 240 + 360 * i, so the last one starts at 2040.
    for (int i = 0; i < 6; ++i) {
        const int top = 240 + 360 * i;
        QLabel *label = makeLabel(c.dateColors, colourLabels[i], point(120, top + 15));
        c.colors[std::size_t(i)] =
            makeColorButton(c.dateColors, u"Command3_%1"_s.arg(i), rect(720, top, 495, 255));
        // The button is made without a caption and the label is not its buddy, so it needs the
        // name for assistive tools.
        c.colors[std::size_t(i)]->setAccessibleName(colourLabels[i]);
        colourRows.append({label, c.colors[std::size_t(i)]});
    }
    FrameFit::stackRows(c.dateColors, colourRows, 240, 360);

    c.background = named(new QGroupBox(u"背景"_s, colours), u"Frame1"_s);
    c.background->setGeometry(rect(1335, 0, 2160, 1020));
    // Radio buttons with the same parent exclude each other, so this pair and the frame's pair
    // must stay in separate group boxes.
    c.backgroundChosen = makeSwitch<QRadioButton>(c.background, u"Option1"_s, u"指定"_s, point(120, 300));
    c.backgroundColor = makeColorButton(c.background, u"Command2"_s, rect(1320, 285, 495, 255));
    c.backgroundColor->setAccessibleName(u"背景の色"_s);
    c.backgroundDesktop =
        makeSwitch<QRadioButton>(c.background, u"Option2"_s, u"デスクトップカラー"_s, point(120, 660));
    FrameFit::stackRows(c.background, {{c.backgroundChosen, c.backgroundColor}, {c.backgroundDesktop}}, 285,
                        360);

    c.frame = named(new QGroupBox(u"枠"_s, colours), u"Frame3"_s);
    c.frame->setGeometry(rect(1335, 1050, 2160, 1035));
    c.frameShown = makeSwitch<QRadioButton>(c.frame, u"Option3"_s, u"表示"_s, point(120, 300));
    c.frameColor = makeColorButton(c.frame, u"Command4"_s, rect(1320, 285, 495, 255));
    c.frameColor->setAccessibleName(u"枠の色"_s);
    c.frameHidden = makeSwitch<QRadioButton>(c.frame, u"Option4"_s, u"表示しない"_s, point(120, 660));
    FrameFit::stackRows(c.frame, {{c.frameShown, c.frameColor}, {c.frameHidden}}, 285, 360);

    c.colorDefaults = makeButton(colours, u"Command6"_s, u"標準設定"_s, rect(2280, 2100, 1215, 300));

    // The sample is a sibling of the page and the panels, not a child of one, which keeps it in
    // view on each tab; it has to lie in front of them.
    c.sampleFrame->raise();
    return c;
}
