/*
 * Builds the about box, lights a link under the mouse and opens the one that is clicked. The
 * constructor creates the controls before it loads them, since load() writes the version and
 * copies the finished title labels for their shadows. Mouse events of the links arrive through
 * eventFilter(), moves over the background through mouseMoveEvent(); both end in hover(), which
 * keeps at most one link lit. OK, Escape and the close box all pass through closeEvent() to
 * unload(), which clears AboutOpen and hands the calendar back.
 */
#include "dialogs/AboutFrm.h"

#include "app/AppState.h"
#include "app/CalendarControl.h"
#include "dialogs/ProgramVersion.h"
#include "platform/DesktopWindowing.h"
#include "platform/LinkOpener.h"
#include "platform/MessageBox.h"
#include "platform/ProgramIcon.h"
#include "platform/UnitGeometry.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

using namespace Qt::StringLiterals;

const QString AboutFrm::HomePage = u"https://kumomado.example/"_s;
// Has no scheme: clickLink() puts "mailto:" before it to make the address that opens.
const QString AboutFrm::MailAddress = u"kumomado@example.com"_s;
const QString AboutFrm::Copyright = u"Copyright (C) 2026 Sorano"_s;

namespace {

const QString ProgramTitle = u"Kumomado"_s;
const QColor FrontTextColor(245, 245, 255);
const QColor HoverColor(0, 0, 255);
// The colour a link goes back to when its hover look is taken off. buildControls() sets no colour,
// so until its first hover a link has the palette's own.
const QColor LinkColor(0, 0, 0);

void setTextColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &caption, int leftUnits, int topUnits)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->move(UnitGeometry::point(leftUnits, topUnits));
    // Sizes the label for its present font and text; whoever changes either has to call
    // adjustSize() again, or the text may be cut off.
    label->adjustSize();
    return label;
}

QFont titleFont(double points, bool italic)
{
    QFont font(u"Times New Roman"_s);
    font.setPointSizeF(points);
    font.setBold(true);
    font.setItalic(italic);
    return font;
}

// A copy of a label (caption, font, size, its designed colour) offset to the
// right and below, shown behind it: the dark offset under the light text.
QLabel *makeShadowCopy(QLabel *label, const QString &name, int offsetUnits)
{
    auto *copy = new QLabel(label->text(), label->parentWidget());
    copy->setObjectName(name);
    copy->setTextFormat(Qt::PlainText);
    copy->setAttribute(Qt::WA_TranslucentBackground);
    copy->setFont(label->font());
    copy->setPalette(label->palette());
    copy->resize(label->size());
    const int offset = Units::toPixels(offsetUnits);
    copy->move(label->pos() + QPoint(offset, offset));
    copy->stackUnder(label);
    copy->show();
    return copy;
}

} // namespace

AboutFrm::AboutFrm(AppState &state, CalendarControl &calendar, MessageBox &messages, LinkOpener &links,
                   DesktopWindowing &desktop, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_state(state), m_calendar(calendar), m_messages(messages), m_links(links)
{
    setObjectName(u"AboutFrm"_s);
    setWindowTitle(u"ｸﾓﾏﾄﾞのﾊﾞｰｼﾞｮﾝ情報"_s); // replaced at load
    setFixedSize(UnitGeometry::size(4425, 2370));
    // Without tracking, moves would arrive only while a button is held, and a plain move onto the
    // background could not take the hover look off.
    setMouseTracking(true);
    buildControls();
    load();

    desktop.centre(this);
}

AboutFrm::~AboutFrm() = default;

void AboutFrm::buildControls()
{
    m_image = new QLabel(this);
    m_image->setObjectName(u"Image1"_s);
    m_image->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_image->setAlignment(Qt::AlignCenter);
    m_image->setGeometry(UnitGeometry::rect(240, 120, 540, 540));
    m_image->setPixmap(ProgramIcon::icon().pixmap(32, 32));

    m_title[0] = makeLabel(this, u"Label1_0"_s, u"Kumomado"_s, 960, 120);
    m_title[0]->setFont(titleFont(21.75, true));
    m_title[0]->adjustSize();
    // A placeholder: load() puts in the real version and sizes the label again.
    m_version[0] = makeLabel(this, u"Label2_0"_s, u"Version x.xx"_s, 2520, 600);
    m_version[0]->setFont(titleFont(12, false));
    m_version[0]->adjustSize();

    m_copyright = makeLabel(this, u"Label3"_s, Copyright, 1440, 960);
    m_link[0] = makeLabel(this, u"Label4_0"_s, HomePage, 600, 1320);
    m_link[1] = makeLabel(this, u"Label4_1"_s, MailAddress, 1320, 1560);
    for (QLabel *link : m_link) {
        link->setCursor(Qt::PointingHandCursor);
        link->setMouseTracking(true);
        link->installEventFilter(this);
    }

    m_ok = new QPushButton(u"&OK"_s, this);
    m_ok->setObjectName(u"Command1"_s);
    m_ok->setGeometry(UnitGeometry::rect(1680, 1920, 1215, 300));
    // The box is no dialog of the toolkit's, whose buttons take Enter by
    // themselves: a focused button is pressed by Enter as in one.
    m_ok->setAutoDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &AboutFrm::close);
}

void AboutFrm::load()
{
    setWindowTitle(ProgramTitle + u"のバージョン情報"_s);
    m_version[0]->setText(ProgramVersion::caption());
    m_version[0]->adjustSize();

    // The copy is taken before the label turns light, so it keeps the designed colour; the other
    // way round, text and shadow would look alike. The version text has to be in place by now too,
    // as a copy does not follow later changes.
    m_title[1] = makeShadowCopy(m_title[0], u"Label1_1"_s, 30);
    setTextColor(m_title[0], FrontTextColor);
    m_version[1] = makeShadowCopy(m_version[0], u"Label2_1"_s, 15);
    setTextColor(m_version[0], FrontTextColor);

    m_hoveredLink = -1;
    m_state.AboutOpen = true;
    m_calendar.disableCalendar();
}

void AboutFrm::setHoverLook(int link, bool on)
{
    QLabel *label = m_link[std::size_t(link)];
    QFont font = label->font();
    font.setUnderline(on);
    label->setFont(font);
    setTextColor(label, on ? HoverColor : LinkColor);
}

// A move within the same link changes nothing and returns at once. Going from link 0 to link 1
// puts 0 back to plain black, stores 1 and lights it; hover(-1) only does the first half and
// stores -1.
void AboutFrm::hover(int link)
{
    if (m_hoveredLink == link)
        return;
    if (m_hoveredLink != -1)
        setHoverLook(m_hoveredLink, false);
    m_hoveredLink = link;
    if (link != -1)
        setHoverLook(link, true);
}

void AboutFrm::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the box, as it closes a dialog, whatever has the focus.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AboutFrm::mouseMoveEvent(QMouseEvent *event)
{
    // Moves over the other controls reach the box too; only its own
    // background takes the hover look off.
    if (!childAt(event->position().toPoint()))
        hover(-1);
    QWidget::mouseMoveEvent(event);
}

bool AboutFrm::eventFilter(QObject *watched, QEvent *event)
{
    for (int link = 0; link < int(m_link.size()); ++link) {
        if (watched != m_link[std::size_t(link)])
            continue;
        switch (event->type()) {
        case QEvent::MouseMove:
            hover(link);
            return true;
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                m_pressedLink = link;
            return true;
        // Qt sends the release to the label that took the press, even if the mouse is elsewhere by
        // then. The position is therefore tested as well: pressing on a link and letting go beside
        // it opens nothing.
        case QEvent::MouseButtonRelease: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton && m_pressedLink == link &&
                m_link[std::size_t(link)]->rect().contains(mouse->position().toPoint())) {
                m_pressedLink = -1;
                clickLink(link);
            }
            return true;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AboutFrm::clickLink(int link)
{
    if (link == 0)
        OpenLink(HomePage);
    else
        OpenLink(u"mailto:"_s + MailAddress);
}

bool AboutFrm::OpenLink(const QString &address)
{
    // Strict parsing makes a malformed address invalid, and the test below then keeps it from the
    // opener. A bad address and a failed opening give the user the same message.
    const QUrl url(address, QUrl::StrictMode);
    if (url.isValid() && m_links.open(url))
        return true;
    m_messages.show(this, MessageBox::Icon::Critical, u"ｴﾗｰ"_s, u"ｴﾗｰが発生しました。"_s);
    return false;
}

void AboutFrm::unload()
{
    // A second close finds the flag set and does nothing, so the calendar is updated and
    // unloaded() emitted once per form.
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_state.AboutOpen = false;
    hide();
    m_calendar.UpdateCalendarZOrder();
    // Comes last, as the owner answers it by destroying the form.
    Q_EMIT unloaded();
}

void AboutFrm::closeEvent(QCloseEvent *event)
{
    unload();
    event->accept();
}
