/*
 * Runs the options dialog: it loads the settings into the controls, shows each edit of colour,
 * font, frame or icons in the sample, and changes the settings only on an apply. The constructor
 * builds the controls, connects them and then loads them, with m_loading keeping the handlers
 * quiet while values are set by code. An apply gathers the controls' state through pending() and
 * passes it to OptionApply, then brings the autostart entry into line. The sample is more than a
 * picture: it holds the fonts of both label groups, while the font boxes show one group at a time.
 */
#include "options/OptionFrm.h"

#include "app/AppState.h"
#include "app/CalendarAppearance.h"
#include "app/CalendarControl.h"
#include "options/ColorButton.h"
#include "options/OptionApply.h"
#include "options/OptionSample.h"
#include "platform/AutostartEntry.h"
#include "platform/ColorChooser.h"
#include "platform/DesktopWindowing.h"
#include "platform/FontCatalog.h"
#include "platform/GridFont.h"
#include "platform/MessageBox.h"
#include "platform/ProgramIcon.h"
#include "platform/SystemColors.h"
#include "platform/UnitGeometry.h"
#include "platform/WaitCursor.h"
#include "schedule/MonthTitle.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

using namespace Qt::StringLiterals;

namespace {

using FontGroup = CalendarAppearance::FontGroup;

const QString Caption = u"オプション設定"_s;
// The italic and bold boxes are filled with these two words and read back by comparing with them,
// so both uses must share the constants.
const QString No = u"なし"_s;
const QString Yes = u"あり"_s;
const QString PreferredDayFont = u"Comic Sans MS"_s;

constexpr int FirstListedSize = 7;
constexpr int LastListedSize = 11;

// Command6's colours, button by button.
constexpr std::array<qint32, 6> DefaultColors{
    16777215, // 平日: palette colour 15, white
    16750080, // 土曜日: RGB(0, 150, 255)
    255,      // 日曜日: palette colour 12, red
    16777215, // 年月: palette colour 15
    4605510,  // 文字影: RGB(70, 70, 70)
    13172580, // 今日: RGB(100, 255, 200)
};

// Turns a stored colour into one that can be painted, system colours such as SystemColors::Desktop
// included. Plain values have red in the lowest byte: RGB(100, 255, 200) is 200 * 65536 + 255 *
// 256 + 100 = 13172580.
QColor shown(qint32 value)
{
    return SystemColors::toQColor(value);
}

// A text the box does not hold gives index -1, which leaves the box with nothing selected; the
// font handlers ignore that index.
void selectText(QComboBox *box, const QString &text)
{
    box->setCurrentIndex(box->findText(text));
}

// The order here is italic, then bold, whereas GridFont::make is given bold first. Both are bools,
// so the compiler would not notice a swap.
CalendarAppearance::LabelFont labelFont(const QFont &font)
{
    return {font.family(), font.pointSizeF(), font.italic(), font.bold()};
}

} // namespace

// The services are kept as references and must outlive the form; the environment is copied.
// CustomizeWindowHint drops the default window decorations, so that only the title and the close
// button asked for remain.
OptionFrm::OptionFrm(AppState &state, CalendarControl &calendar, CalendarAppearance &appearance,
                     ColorChooser &colors, DesktopWindowing &desktop, MessageBox &messages,
                     const Environment &environment, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_state(state), m_calendar(calendar), m_appearance(appearance), m_colors(colors), m_desktop(desktop),
      m_messages(messages), m_environment(environment)
{
    setObjectName(u"OptionFrm"_s);
    setWindowTitle(Caption);
    setWindowIcon(ProgramIcon::icon());
    m_c = OptionControls::build(this, MonthTitle::text(environment.today.year(), environment.today.month()));
    // Connecting needs the controls that build() has just made, and loading comes after it under
    // m_loading. Centring is last because load() sets the form's size.
    wire();
    load();

    desktop.centre(this);
}

OptionFrm::~OptionFrm() = default;

void OptionFrm::wire()
{
    connect(m_c.tabStrip1, &QTabBar::currentChanged, this, &OptionFrm::selectTab);
    connect(m_c.tabStrip2, &QTabBar::currentChanged, this, &OptionFrm::loadFontGroup);
    connect(m_c.fontName, &QComboBox::currentIndexChanged, this, &OptionFrm::onFontNameChosen);
    connect(m_c.fontSize, &QComboBox::currentIndexChanged, this, &OptionFrm::onFontSizeChosen);
    connect(m_c.fontItalic, &QComboBox::currentIndexChanged, this, &OptionFrm::onFontItalicChosen);
    connect(m_c.fontBold, &QComboBox::currentIndexChanged, this, &OptionFrm::onFontBoldChosen);
    connect(m_c.fontDefaults, &QPushButton::clicked, this, &OptionFrm::fontDefaults);

    // The index is captured by value, so each button keeps its own number after the loop ends.
    for (int i = 0; i < int(m_c.colors.size()); ++i)
        connect(m_c.colors[std::size_t(i)], &QPushButton::clicked, this, [this, i] { pickColor(i); });
    connect(m_c.backgroundChosen, &QRadioButton::toggled, this, &OptionFrm::onBackgroundChosen);
    connect(m_c.backgroundDesktop, &QRadioButton::toggled, this, &OptionFrm::onBackgroundDesktop);
    connect(m_c.backgroundColor, &QPushButton::clicked, this, &OptionFrm::pickBackgroundColor);
    connect(m_c.frameShown, &QRadioButton::toggled, this, &OptionFrm::onFrameShown);
    connect(m_c.frameHidden, &QRadioButton::toggled, this, &OptionFrm::onFrameHidden);
    connect(m_c.frameColor, &QPushButton::clicked, this, &OptionFrm::pickFrameColor);
    connect(m_c.colorDefaults, &QPushButton::clicked, this, &OptionFrm::colorDefaults);

    // Check4 and Check5 only hold their value until an apply.
    connect(m_c.checks[0], &QCheckBox::toggled, this, [this] {
        if (!m_loading)
            enableApply();
    });
    connect(m_c.checks[1], &QCheckBox::toggled, this, &OptionFrm::onFrameSwitch);
    connect(m_c.checks[2], &QCheckBox::toggled, this, &OptionFrm::onIconSwitch);
    // The holidays switch changes what the calendar shows, so "更新" may
    // show it, as for Check1.
    connect(m_c.holidays, &QCheckBox::toggled, this, [this] {
        if (!m_loading)
            enableApply();
    });
    connect(m_c.autostart, &QCheckBox::toggled, this, [this] {
        if (!m_loading)
            enableApply();
    });

    connect(m_c.buttons[0], &QPushButton::clicked, this, &OptionFrm::ok);
    // The button goes grey after the apply and comes back with the next call of enableApply().
    connect(m_c.buttons[1], &QPushButton::clicked, this, [this] {
        apply();
        m_c.buttons[1]->setEnabled(false);
    });
    connect(m_c.buttons[2], &QPushButton::clicked, this, &OptionFrm::cancel);
}

// The flag must stand before the first control is set: the controls report changes made by code as
// well as by the user. As the handlers then do nothing, the sample is given its colours, fonts,
// icons and frame directly further down.
void OptionFrm::load()
{
    m_loading = true;
    const Settings &s = m_state.settings;
    setFixedSize(UnitGeometry::size(6400, 3900 + SwitchRow));
    m_c.tabStrip1->setCurrentIndex(0);
    // A tab strip already at index 0 reports no change, so the panels are switched by a direct
    // call.
    selectTab(0);

    fillFontBoxes();

    // Where the screen cannot be read the switch is both hidden and off, so pending() reports no
    // transparency there, whatever the setting holds.
    m_c.checks[0]->setVisible(m_environment.screenCanBeRead);
    m_c.checks[0]->setChecked(m_environment.screenCanBeRead && s.Transparency);
    m_c.checks[1]->setChecked(s.CalendarBox);
    m_c.checks[2]->setChecked(s.MonthIcon);
    m_c.checks[3]->setChecked(s.ShowTitle);
    m_c.checks[4]->setChecked(s.BottomView);
    m_c.holidays->setChecked(s.NationalHolidays);
    readAutostart();
    if (s.CalendarBackColor == SystemColors::Desktop)
        m_c.backgroundDesktop->setChecked(true);
    else
        m_c.backgroundChosen->setChecked(true);
    if (s.CalendarBox)
        m_c.frameShown->setChecked(true);
    else
        m_c.frameHidden->setChecked(true);

    m_c.backgroundColor->setColorValue(s.CalendarBackColor);
    // The order must be that of the colour buttons and of OptionSample::ColorRole, since one index
    // serves all three.
    const std::array<qint32, 6> colors{s.WeekdaysColor, s.SaturdayColor, s.SundayColor,
                                       s.YearColor,     s.ShadowColor,   s.CursorColor};
    for (std::size_t i = 0; i < colors.size(); ++i)
        m_c.colors[i]->setColorValue(colors[i]);
    m_c.frameColor->setColorValue(s.BoxColor);

    OptionSample *sample = m_c.sample;
    sample->setBackground(shown(s.CalendarBackColor));
    for (std::size_t i = 0; i < colors.size(); ++i)
        sample->setColor(OptionSample::ColorRole(i), shown(colors[i]));
    // Both groups are set here although the boxes show only the first: an apply takes both fonts
    // from the sample, including that of a tab never opened.
    sample->setFont(FontGroup::TitleAndHeader,
                    GridFont::make(listedName(s.FontName), s.FontSize, s.FontBold, s.FontItalic));
    sample->setFont(FontGroup::Days,
                    GridFont::make(listedName(s.DayFontName), s.DayFontSize, s.DayFontBold, s.DayFontItalic));
    sample->showIcons(s.MonthIcon);
    // An invalid colour stands for no frame, here as in onFrameHidden().
    sample->setFrame(s.CalendarBox ? shown(s.BoxColor) : QColor());

    m_sampleColorsChanged = false;
    m_c.buttons[1]->setEnabled(true);
    m_loading = false;
}

// Emptying the boxes first also drops names and sizes that an earlier selection inserted. The
// first tab is selected before the values, which are those of the year, month and weekday group.
void OptionFrm::fillFontBoxes()
{
    const Settings &s = m_state.settings;
    m_c.fontName->clear();
    m_c.fontName->addItems(m_environment.fontFamilies);
    m_c.fontSize->clear();
    for (int size = FirstListedSize; size <= LastListedSize; ++size)
        m_c.fontSize->addItem(QString::number(size));
    for (QComboBox *box : {m_c.fontItalic, m_c.fontBold}) {
        box->clear();
        box->addItems({No, Yes});
    }
    m_c.tabStrip2->setCurrentIndex(0);
    selectFontName(s.FontName);
    selectFontSize(s.FontSize);
    selectText(m_c.fontItalic, s.FontItalic ? Yes : No);
    selectText(m_c.fontBold, s.FontBold ? Yes : No);
}

QString OptionFrm::listedName(const QString &stored) const
{
    // A name stored with its foundry, "Z003 [urw]", is its family's.
    const QStringList &listed = m_environment.fontFamilies;
    const QString family = FontCatalog::withoutFoundry(stored);
    // The short name is used only if the stored one is not listed and the short one is. With
    // "Z003" listed alone, "Z003 [urw]" becomes "Z003"; if "Z003 [urw]" is listed itself, or
    // neither is, the stored name stays.
    if (family != stored && !listed.contains(stored) && listed.contains(family))
        return family;
    return stored;
}

void OptionFrm::selectFontName(const QString &stored)
{
    const QString name = listedName(stored);
    // A name the system does not list (the default "ＭＳ 明朝"
    // is not installed here) is shown as it is, at the top of the list, so
    // that the box tells which font the labels are given and choosing the
    // group again never puts another font in its place.
    int index = m_c.fontName->findText(name);
    if (index < 0) {
        // The inserted name stays in the list, so selecting it again finds it and adds no second
        // entry.
        m_c.fontName->insertItem(0, name);
        index = 0;
    }
    m_c.fontName->setCurrentIndex(index);
}

void OptionFrm::selectFontSize(int size)
{
    // A stored size outside 7 to 11 is shown in its place among them, and
    // stays what it is until the user chooses another, so that opening and
    // confirming the dialog never changes it.
    const QString text = QString::number(size);
    int index = m_c.fontSize->findText(text);
    if (index < 0) {
        index = 0;
        // Compared as numbers, since as text "10" would come before "9". Size 14 passes all of 7
        // to 11 and lands at the end; size 5 stops at once and lands at the top.
        while (index < m_c.fontSize->count() && m_c.fontSize->itemText(index).toInt() < size)
            ++index;
        m_c.fontSize->insertItem(index, text);
    }
    m_c.fontSize->setCurrentIndex(index);
}

void OptionFrm::selectTab(int tab)
{
    for (int i = 0; i < int(m_c.panels.size()); ++i)
        m_c.panels[std::size_t(i)]->setVisible(i == tab);
    m_c.sampleFrame->raise();
}

// An index other than 1, including -1 for no tab, counts as the title group.
FontGroup OptionFrm::selectedFontGroup() const
{
    return m_c.tabStrip2->currentIndex() == 1 ? FontGroup::Days : FontGroup::TitleAndHeader;
}

// The strip has already changed its tab when it reports this, so selectedFontGroup() agrees with
// the argument. The values are read from the settings, and the last call brings the sample's font
// for this group into line with the boxes.
void OptionFrm::loadFontGroup(int tab)
{
    if (m_loading)
        return;
    const Settings &s = m_state.settings;
    const bool days = tab == 1;
    selectFontName(days ? s.DayFontName : s.FontName);
    selectFontSize(days ? s.DayFontSize : s.FontSize);
    selectText(m_c.fontItalic, (days ? s.DayFontItalic : s.FontItalic) ? Yes : No);
    selectText(m_c.fontBold, (days ? s.DayFontBold : s.FontBold) ? Yes : No);
    showFontBoxesInSample();
}

void OptionFrm::showFontBoxesInSample()
{
    // A box that already stood at the value it is given tells no change,
    // and the sample would keep a font the boxes no longer show.
    if (!fontBoxesActive())
        return;
    const FontGroup group = selectedFontGroup();
    // Starts from the sample's present font, so that properties the boxes do not offer are kept.
    QFont font = m_c.sample->font(group);
    if (m_c.fontName->currentIndex() >= 0)
        font = GridFont::withFamily(font, m_c.fontName->currentText());
    const int size = m_c.fontSize->currentText().toInt();
    // An empty box reads as 0, and Qt accepts only point sizes above zero.
    if (size > 0)
        font.setPointSize(size);
    font.setItalic(m_c.fontItalic->currentText() == Yes);
    font.setBold(m_c.fontBold->currentText() == Yes);
    m_c.sample->setFont(group, font);
}

// A hidden form counts as inactive too, so changes to the boxes before the form is first shown do
// not reach the sample.
bool OptionFrm::fontBoxesActive() const
{
    return !m_loading && isVisible();
}

// The selected tab decides which of the sample's two fonts changes; the other three box handlers
// work the same way. A negative index means nothing is selected, as after the list is emptied.
void OptionFrm::onFontNameChosen()
{
    if (!fontBoxesActive() || m_c.fontName->currentIndex() < 0)
        return;
    m_c.sample->setFamily(selectedFontGroup(), m_c.fontName->currentText());
    enableApply();
}

void OptionFrm::onFontSizeChosen()
{
    if (!fontBoxesActive() || m_c.fontSize->currentIndex() < 0)
        return;
    m_c.sample->setPointSize(selectedFontGroup(), m_c.fontSize->currentText().toInt());
    enableApply();
}

void OptionFrm::onFontItalicChosen()
{
    if (!fontBoxesActive() || m_c.fontItalic->currentIndex() < 0)
        return;
    m_c.sample->setItalic(selectedFontGroup(), m_c.fontItalic->currentText() == Yes);
    enableApply();
}

void OptionFrm::onFontBoldChosen()
{
    if (!fontBoxesActive() || m_c.fontBold->currentIndex() < 0)
        return;
    m_c.sample->setBold(selectedFontGroup(), m_c.fontBold->currentText() == Yes);
    enableApply();
}

// Size 9 without italics for both groups. The day group is bold and takes the preferred font if it
// is listed under exactly that name; otherwise, and for the title group, DefaultFontName is used.
// The closing call covers boxes that already stood at their default and so reported no change.
void OptionFrm::fontDefaults()
{
    enableApply();
    const bool days = selectedFontGroup() == FontGroup::Days;
    const bool preferredInstalled = m_environment.fontFamilies.contains(PreferredDayFont, Qt::CaseSensitive);
    selectFontName(days && preferredInstalled ? PreferredDayFont : DefaultFontName);
    selectFontSize(9);
    selectText(m_c.fontItalic, No);
    selectText(m_c.fontBold, days ? Yes : No);
    showFontBoxesInSample();
}

// An empty result tells the callers to leave button, sample and change mark as they are.
std::optional<qint32> OptionFrm::chooseColor(qint32 current)
{
    const std::optional<QColor> chosen = m_colors.choose(this, shown(current));
    if (!chosen || !chosen->isValid())
        return std::nullopt;
    const qint32 value = SystemColors::fromQColor(*chosen);
    if (value == 0)
        return std::nullopt; // pure black changes nothing
    return value;
}

// One index picks both the button and the sample's role, and must be 0 to 5. The change mark is
// set even if the colour equals the old one; pending() passes it on as colorsChanged.
void OptionFrm::SetSampleColor(int index, qint32 color)
{
    m_c.colors[std::size_t(index)]->setColorValue(color);
    m_c.sample->setColor(OptionSample::ColorRole(index), shown(color));
    m_sampleColorsChanged = true;
}

// "更新" is enabled before the chooser opens, so it is enabled after a cancel as well.
void OptionFrm::pickColor(int index)
{
    enableApply();
    if (const std::optional<qint32> color = chooseColor(m_c.colors[std::size_t(index)]->colorValue()))
        SetSampleColor(index, *color);
}

// Does nothing while "表示しない" is selected, so callers may use it after any change without bringing
// back a hidden frame.
void OptionFrm::DrawSampleFrame()
{
    if (m_c.frameShown->isChecked())
        m_c.sample->setFrame(m_c.frameColor->faceColor());
}

// Changing the selection makes both radio buttons report, one going off and one going on; only the
// latter acts, here and in the other three radio handlers.
void OptionFrm::onBackgroundChosen(bool on)
{
    if (!on || m_loading)
        return;
    m_c.sample->setBackground(m_c.backgroundColor->faceColor());
    DrawSampleFrame();
    enableApply();
}

void OptionFrm::onBackgroundDesktop(bool on)
{
    if (!on || m_loading)
        return;
    enableApply();
    m_c.sample->setBackground(shown(SystemColors::Desktop));
    DrawSampleFrame();
}

void OptionFrm::pickBackgroundColor()
{
    enableApply();
    // If the desktop colour was selected, this runs onBackgroundChosen(), which shows the button's
    // present colour in the sample before the chooser opens. The selection stays on "指定" even if
    // the chooser is cancelled.
    m_c.backgroundChosen->setChecked(true);
    if (const std::optional<qint32> color = chooseColor(m_c.backgroundColor->colorValue())) {
        m_c.backgroundColor->setColorValue(*color);
        m_c.sample->setBackground(shown(*color));
        DrawSampleFrame();
        m_sampleColorsChanged = true;
    }
}

void OptionFrm::onFrameShown(bool on)
{
    if (!on || m_loading)
        return;
    DrawSampleFrame();
    // The radio pair and Check2 mirror each other. Turning the switch on runs onFrameSwitch(),
    // which enables "更新" and checks this radio button again; as it is already checked, it reports
    // nothing and the round ends.
    m_c.checks[1]->setChecked(true);
}

void OptionFrm::onFrameHidden(bool on)
{
    if (!on || m_loading)
        return;
    // Only the frame goes: today's mark is its own switch, and the sample
    // keeps showing it.
    m_c.sample->setFrame(QColor());
    m_c.checks[1]->setChecked(false);
}

// The other half of the mirror: the switch selects the matching radio button, whose handler
// updates the sample and finds the switch already right.
void OptionFrm::onFrameSwitch(bool checked)
{
    if (m_loading)
        return;
    enableApply();
    if (checked)
        m_c.frameShown->setChecked(true);
    else
        m_c.frameHidden->setChecked(true);
}

void OptionFrm::pickFrameColor()
{
    enableApply();
    m_c.frameShown->setChecked(true);
    if (const std::optional<qint32> color = chooseColor(m_c.frameColor->colorValue())) {
        // The button takes the colour first, because DrawSampleFrame() reads it from the button's
        // face.
        m_c.frameColor->setColorValue(*color);
        DrawSampleFrame();
        m_c.checks[1]->setChecked(true);
        m_sampleColorsChanged = true;
    }
}

void OptionFrm::onIconSwitch(bool checked)
{
    if (m_loading)
        return;
    enableApply();
    m_c.sample->showIcons(checked);
}

void OptionFrm::colorDefaults()
{
    enableApply();
    for (std::size_t i = 0; i < DefaultColors.size(); ++i)
        SetSampleColor(int(i), DefaultColors[i]);
    // Selecting the radio button may first paint the sample with the button's old colour, so the
    // default background is set after it. The frame follows the same order and is drawn again once
    // its button has the new colour.
    m_c.backgroundChosen->setChecked(true);
    m_c.backgroundColor->setColorValue(SystemColors::Desktop);
    m_c.sample->setBackground(shown(SystemColors::Desktop));
    m_c.frameShown->setChecked(true);
    m_c.checks[1]->setChecked(true);
    m_c.frameColor->setColorValue(SystemColors::WindowBackground);
    DrawSampleFrame();
    m_sampleColorsChanged = true;
}

void OptionFrm::enableApply()
{
    m_c.buttons[1]->setEnabled(true);
}

// Fonts come from the sample, because the boxes show only the selected group and the other group's
// font would be missing. The frame's state is read from Check2 alone, which the radio buttons keep
// in step.
PendingOptions OptionFrm::pending() const
{
    PendingOptions p;
    p.desktopBackground = m_c.backgroundDesktop->isChecked();
    p.backgroundColor = m_c.backgroundColor->colorValue();
    p.colorsChanged = m_sampleColorsChanged;
    for (std::size_t i = 0; i < p.colors.size(); ++i)
        p.colors[i] = m_c.colors[i]->colorValue();
    p.boxColor = m_c.frameColor->colorValue();
    p.transparency = m_c.checks[0]->isChecked();
    p.calendarBox = m_c.checks[1]->isChecked();
    p.monthIcon = m_c.checks[2]->isChecked();
    p.showTitle = m_c.checks[3]->isChecked();
    p.bottomView = m_c.checks[4]->isChecked();
    p.nationalHolidays = m_c.holidays->isChecked();
    p.titleFont = labelFont(m_c.sample->font(FontGroup::TitleAndHeader));
    p.dayFont = labelFont(m_c.sample->font(FontGroup::Days));
    return p;
}

void OptionFrm::apply()
{
    {
        // The block ends the wait cursor before applyAutostart(), which may open a message and
        // wait for the user.
        WaitCursor wait;
        OptionApply::apply(pending(), m_state, m_calendar, m_appearance, m_monthList);
    }
    applyAutostart();
}

void OptionFrm::readAutostart()
{
    // The earlier value is put back rather than false: load() calls this halfway through, and its
    // remaining steps still need the handlers quiet.
    const bool loading = m_loading;
    m_loading = true;
    m_c.autostart->setChecked(AutostartEntry::exists());
    m_loading = loading;
}

void OptionFrm::applyAutostart()
{
    const bool wanted = m_c.autostart->isChecked();
    // The entry is touched only if it differs from the switch, so an apply that changes nothing
    // here writes nothing.
    if (wanted != AutostartEntry::exists()) {
        const QString error =
            wanted ? AutostartEntry::write(m_environment.program) : AutostartEntry::remove();
        // An empty text means success. After a failure the switch is read back from the entry, so
        // it does not go on showing the state that was refused.
        if (!error.isEmpty()) {
            m_messages.warning(this, Caption,
                               (wanted ? u"ログイン時に起動するようにできませんでした。\n"_s
                                       : u"ログイン時に起動しないようにできませんでした。\n"_s) +
                                   error);
            readAutostart();
        }
    }
    // The setting records what is there, not what was asked: if writing a new entry fails and none
    // exists, it becomes false.
    m_state.settings.Autostart = AutostartEntry::exists();
}

// Applying first means that a warning still has a visible parent and that the calendar's z-order
// is updated with the new settings in place.
void OptionFrm::ok()
{
    apply();
    hideAndRelease();
}

// Nothing is put back: the settings were not touched by the edits, and the controls and the sample
// keep them.
void OptionFrm::cancel()
{
    hideAndRelease();
}

void OptionFrm::hideAndRelease()
{
    hide();
    // Cleared before the z-order call, so that the calendar is placed with the dialog already
    // counted as closed.
    m_state.OptionsOpen = false;
    m_calendar.UpdateCalendarZOrder();
    m_desktop.letEventsRun();
}

// The close box takes this way, while hideAndRelease() only hides and never comes through here.
// The signal is last because its receiver is meant to destroy the form; no member should be used
// after it.
void OptionFrm::closeEvent(QCloseEvent *event)
{
    m_state.OptionsOpen = false;
    m_calendar.UpdateCalendarZOrder();
    event->accept();
    Q_EMIT unloaded();
}
