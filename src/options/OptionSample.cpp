/*
 * Builds the sample from pairs of labels placed in calendar units, which are turned into pixels
 * only when a label is moved or something is painted. The constructor makes and places the labels;
 * later changes go either to the labels (fonts through changeFont(), text colours through
 * recolour()) or into fields that paintEvent() reads (background, frame, colour of the mark).
 * Cells are picked by number alone, so the ranges 0, 1 to 7 and 8 upward have to agree between the
 * constructor, recolour() and changeFont().
 */
#include "options/OptionSample.h"

#include "platform/GridFont.h"
#include "platform/PagingArrow.h"
#include "platform/UnitGeometry.h"

#include <QLabel>
#include <QPainter>

namespace {

constexpr int ShadowOffsetUnits = 16;
// In pixels, unlike the constants around it: it goes to QPen without conversion.
constexpr int PenWidth = 3;
constexpr int IconSizeUnits = 150;
constexpr int IconLeftUnits[2] = {1200, 1440};
constexpr int IconTopUnits = 50;
constexpr int TitleTopUnits = 50;

// The column, 1 to 7, of a header or day cell: cell 8 gives 7 % 7 + 1 = 1, cell 14 gives 13 % 7 +
// 1 = 7. The title, cell 0, has no column, so callers start at cell 1.
int columnOf(int cell)
{
    return (cell - 1) % 7 + 1;
}

QLabel *makeLabel(QWidget *parent, const QString &name, int cell, const QString &caption)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QStringLiteral("%1_%2").arg(name).arg(cell));
    label->setProperty("index", cell);
    label->setAlignment(Qt::AlignCenter);
    // Keeps a title with markup characters in it from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TranslucentBackground);
    // No layout manages these labels, so each has to be sized to its caption here.
    label->adjustSize();
    return label;
}

// Works on a copy of the label's own palette, so only the text colour changes.
void setForeground(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

OptionSample::OptionSample(const QString &title, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Picture2"));
    for (int cell = 0; cell < CellCount; ++cell) {
        QString caption = title;
        if (cell >= 1 && cell <= 7)
            caption = QString("日月火水木金土").at(cell - 1);
        else if (cell >= 8)
            caption = QString::number(cell - 7);
        // Made in the calendar's order: the shadow first, its text label
        // over it, where it takes the mouse.
        m_cells[std::size_t(cell)].shadow = makeLabel(this, QStringLiteral("LB_A"), cell, caption);
        m_cells[std::size_t(cell)].text = makeLabel(this, QStringLiteral("LB_B"), cell, caption);
    }
    // The same place showIcons(true) gives the title, in step with m_iconsShown starting as true.
    placeShadow(0, 150, TitleTopUnits);
    for (int cell = 1; cell <= 7; ++cell)
        placeShadow(cell, 230 * (cell - 1) + 50, 400);
    for (int cell = 8; cell < CellCount; ++cell) {
        const int day = cell - 7;
        const int row = (cell - 1) / 7;
        // One-digit days start 60 units further right than two-digit ones. Cell 17, day 10: row 16
        // / 7 = 2 and column 3, so left 230 * 2 + 50 = 510 and top 200 * 2 + 400 = 800.
        placeShadow(cell, 230 * (columnOf(cell) - 1) + (day <= 9 ? 110 : 50), 200 * row + 400);
    }

    const int iconSize = Units::toPixels(IconSizeUnits);
    for (int i = 0; i < 2; ++i) {
        auto *icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("Image1_%1").arg(i));
        icon->setPixmap(PagingArrow::pixmap(i == 1, iconSize));
        icon->setScaledContents(true);
        icon->setGeometry(
            QRect(UnitGeometry::point(IconLeftUnits[i], IconTopUnits), QSize(iconSize, iconSize)));
        m_icons[std::size_t(i)] = icon;
    }
}

// Moves both labels of a cell from the shadow's corner: (510, 800) puts the text at (494, 784).
// The units are kept because todayMarkCentre() works from them; moving a label directly would
// leave the mark behind.
void OptionSample::placeShadow(int cell, int leftUnits, int topUnits)
{
    Cell &c = m_cells[std::size_t(cell)];
    c.shadowUnits = QPoint(leftUnits, topUnits);
    c.shadow->move(UnitGeometry::point(leftUnits, topUnits));
    c.text->move(UnitGeometry::point(leftUnits - ShadowOffsetUnits, topUnits - ShadowOffsetUnits));
}

// Takes the colour from m_colors, so setColor() has to store it before calling.
void OptionSample::recolour(ColorRole role)
{
    const QColor color = m_colors[std::size_t(role)];
    switch (role) {
    case Weekdays:
    case Saturday:
    case Sunday:
        for (int cell = 1; cell < CellCount; ++cell) {
            const int column = columnOf(cell);
            // Sorts header and day cells alike by column: cells 1, 8 and 15 are Sunday, cells 7,
            // 14 and 21 Saturday. The three roles share one loop, and each run touches only the
            // cells of the role that changed.
            const ColorRole of = column == 1 ? Sunday : column == 7 ? Saturday : Weekdays;
            if (of == role)
                setForeground(text(cell), color);
        }
        break;
    case Year:
        setForeground(text(0), color);
        break;
    case Shadow:
        for (int cell = 0; cell < CellCount; ++cell)
            setForeground(shadow(cell), color);
        break;
    case Cursor:
        update(); // the mark is painted in its colour
        break;
    case ColorRoleCount:
        break;
    }
}

void OptionSample::setColor(ColorRole role, const QColor &color)
{
    m_colors[std::size_t(role)] = color;
    recolour(role);
}

void OptionSample::setBackground(const QColor &color)
{
    m_background = color;
    update();
}

void OptionSample::setFrame(const QColor &color)
{
    m_frame = color;
    update();
}

void OptionSample::showIcons(bool shown)
{
    m_iconsShown = shown;
    for (QLabel *icon : m_icons)
        icon->setVisible(shown);
    // Goes through placeShadow() so that the title's text and shadow move together.
    placeShadow(0, shown ? 150 : 400, TitleTopUnits);
}

QFont OptionSample::font(FontGroup group) const
{
    return text(group == FontGroup::TitleAndHeader ? 0 : 8)->font();
}

void OptionSample::setFont(FontGroup group, const QFont &font)
{
    changeFont(group, [&](QFont &f) { f = font; });
}

// Applies change to each label's own font, so whatever change leaves alone survives. It runs once
// per label, text and shadow alike, 16 times for the title and header and 28 for the days, and
// must therefore give the same result each time. The shadow has to follow the text or the two
// would no longer match in shape.
void OptionSample::changeFont(FontGroup group, const std::function<void(QFont &)> &change)
{
    const int first = group == FontGroup::TitleAndHeader ? 0 : 8;
    const int last = group == FontGroup::TitleAndHeader ? 7 : CellCount - 1;
    for (int cell = first; cell <= last; ++cell) {
        for (QLabel *label : {text(cell), shadow(cell)}) {
            QFont f = label->font();
            change(f);
            label->setFont(f);
            // A new font changes the space the caption needs; the top left corner stays where
            // placeShadow() put it.
            label->adjustSize();
        }
    }
}

void OptionSample::setFamily(FontGroup group, const QString &family)
{
    changeFont(group, [&](QFont &f) { f = GridFont::withFamily(f, family); });
}

void OptionSample::setPointSize(FontGroup group, int pointSize)
{
    // QFont takes only sizes above zero; other values leave the fonts as they are.
    if (pointSize > 0)
        changeFont(group, [&](QFont &f) { f.setPointSize(pointSize); });
}

void OptionSample::setItalic(FontGroup group, bool italic)
{
    changeFont(group, [&](QFont &f) { f.setItalic(italic); });
}

void OptionSample::setBold(FontGroup group, bool bold)
{
    changeFont(group, [&](QFont &f) { f.setBold(bold); });
}

// Follows the shadow of the today cell: from (510, 800) the centre is (560, 900) in units, then
// converted to pixels.
QPoint OptionSample::todayMarkCentre() const
{
    const QPoint shadowUnits = m_cells[std::size_t(TodayCell)].shadowUnits;
    return UnitGeometry::point(shadowUnits.x() + 50, shadowUnits.y() + 100);
}

void OptionSample::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Has to come first, as it covers the whole widget. The labels are child widgets and appear
    // over everything painted here.
    painter.fillRect(rect(), m_background);

    if (m_frame.isValid()) {
        // Only the top of a calendar: the bottom edge is not drawn.
        painter.setPen(QPen(m_frame, PenWidth));
        // Back to units, so that the insets of 10 and 80 are subtracted on the same scale as the
        // cell places.
        const int w = Units::toUnits(width());
        const int h = Units::toUnits(height());
        const QPoint topLeft(0, 0);
        const QPoint topRight = UnitGeometry::point(w - 10, 0);
        painter.drawLine(topLeft, topRight);
        painter.drawLine(topLeft, UnitGeometry::point(0, h));
        painter.drawLine(topRight, UnitGeometry::point(w - 10, h));
        // The rule between the title, whose shadow starts at 50, and the header, at 400.
        painter.drawLine(UnitGeometry::point(80, 300), UnitGeometry::point(w - 80, 300));
    }

    // A dot and three rings, which the 3-pixel pen fills into a disc.
    painter.setPen(QPen(m_colors[Cursor], PenWidth));
    const QPoint centre = todayMarkCentre();
    painter.drawPoint(centre);
    for (const int radiusUnits : {30, 60, 90}) {
        const int radius = Units::toPixels(radiusUnits);
        painter.drawEllipse(centre, radius, radius);
    }
}
