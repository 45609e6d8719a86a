// The about box on the offscreen platform: its texts and their shadows, the
// version rule, the hover look of the links and what a click hands over.
#include "support/FakeCalendarControl.h"
#include "support/FakeDesktop.h"
#include "support/ScriptedMessageBox.h"

#include "app/AppState.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/AboutFrm.h"
#include "dialogs/ProgramVersion.h"
#include "platform/LinkOpener.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Records the addresses handed to the desktop, and accepts or refuses them.
class RecordingLinkOpener : public LinkOpener
{
public:
    bool open(const QUrl &url) override
    {
        opened << url.toString();
        return accept;
    }
    QStringList opened;
    bool accept = true;
};

// A complete set of collaborators for one about box. log and state come before the calendar double
// and box comes last, because members are built in this order and the later ones receive the
// earlier ones; on the way out the box goes first.
struct AboutWorld
{
    QStringList log;
    AppState state;
    FakeCalendarControl calendar{state, log};
    ScriptedMessageBox messages;
    RecordingLinkOpener links;
    FakeDesktop desktop;
    AboutDialog box{state, calendar, messages, links, desktop};

    // Shows the box and waits until it is on the screen. The look-ups below go through form(), so
    // they need this call first; after the box has closed, form() becomes null and an older
    // pointer is stale.
    AboutFrm *open()
    {
        box.show();
        if (!QTest::qWaitForWindowExposed(box.form()))
            qWarning("the about box was not shown");
        return box.form();
    }
    QLabel *label(const char *name) const { return box.form()->findChild<QLabel *>(QLatin1String(name)); }
    QWidget *control(const char *name) const { return box.form()->findChild<QWidget *>(QLatin1String(name)); }
    // Positions are turned into coordinates of the box, because moveTo sends the mouse to the box
    // and not to the control.
    QPoint centreOf(const char *name) const
    {
        const QWidget *w = control(name);
        return w->mapTo(box.form(), w->rect().center());
    }
    // The mouse moves over the box as the window system reports it: to the
    // control under the pointer, or to the box where that control ignores it.
    void moveTo(const QPoint &pos) const { QTest::mouseMove(box.form(), pos); }
    void moveTo(const char *name) const { moveTo(centreOf(name)); }
};

QColor textColor(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

// Both signs are required, and looksPlain requires the absence of both, so a link left half
// changed passes neither test.
bool looksHovered(const QLabel *link)
{
    return link->font().underline() && textColor(link) == QColor(0, 0, 255);
}

bool looksPlain(const QLabel *link)
{
    return !link->font().underline() && textColor(link) == QColor(0, 0, 0);
}

} // namespace

// Each test that opens the box builds its own AboutWorld, so logs, messages and opened addresses
// start empty.
class TestAboutDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void versionRule_data();
    void versionRule();
    void textsAndShadows();
    void hoverFollowsTheMouse();
    void clickHandsOverTheAddress_data();
    void clickHandsOverTheAddress();
    void failedOpenIsTold();
    void leavingUnloads_data();
    void leavingUnloads();
    void keysOnTheFocusedButton_data();
    void keysOnTheFocusedButton();
};

// The minor number is padded to two digits and the revision is not padded; a revision of 0 is left
// out with its dot. 1, 5, 4 gives 1.05.4, and 2, 12, 103 gives 2.12.103.
void TestAboutDialog::versionRule_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("revision");
    QTest::addColumn<QString>("caption");

    QTest::newRow("this program") << 1 << 5 << 4 << u"Version 1.05.4"_s;
    QTest::newRow("revision 0 left out") << 1 << 5 << 0 << u"Version 1.05"_s;
    QTest::newRow("two-digit minor, long revision") << 2 << 12 << 103 << u"Version 2.12.103"_s;
    QTest::newRow("minor 0") << 3 << 0 << 1 << u"Version 3.00.1"_s;
}

void TestAboutDialog::versionRule()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, revision);
    QFETCH(QString, caption);
    QCOMPARE(ProgramVersion::caption(major, minor, revision), caption);
}

void TestAboutDialog::textsAndShadows()
{
    AboutWorld world;
    // Set before open(), so that the box finds this area when it takes its place.
    world.desktop.usableArea = QRect(100, 50, 800, 600);
    AboutFrm *form = world.open();
    QCOMPARE(form->windowTitle(), u"Kumomadoのバージョン情報"_s);
    // Centred on the usable area: the window's outer place is set.
    QRect centred(QPoint(), form->size());
    // The centre of a QRect is rounded down to whole pixels: that of the area is (499, 349). A box
    // of 295 x 158 centred there has its top left corner at (352, 271).
    centred.moveCenter(QRect(100, 50, 800, 600).center());
    QCOMPARE(form->pos(), centred.topLeft());
    QCOMPARE(form->size(), QSize(295, 158)); // 4425 x 2370 units
    QCOMPARE(form->minimumSize(), form->maximumSize());
    QVERIFY(!form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // While the box is open the state says so and the calendar is disabled; leavingUnloads checks
    // that both are undone.
    QVERIFY(world.state.AboutOpen);
    QVERIFY(!world.calendar.isEnabled());

    QLabel *image = world.label("Image1");
    QCOMPARE(image->geometry(), QRect(16, 8, 36, 36));
    QVERIFY(!image->pixmap().isNull());

    const QColor front(245, 245, 255);
    const QColor standard = form->palette().color(QPalette::WindowText);
    // A text and the label behind it, which must match in text and font and lie offset pixels to
    // the right and down. At 15 units to a pixel, 30 units are 2 pixels and 15 are 1.
    struct Pair
    {
        const char *label;
        const char *shadow;
        QString text;
        QPoint place;
        int offset; // pixels: 30 and 15 units
    };
    const Pair pairs[] = {{"Label1_0", "Label1_1", u"Kumomado"_s, QPoint(64, 8), 2},
                          {"Label2_0", "Label2_1", u"Version 1.05.4"_s, QPoint(168, 40), 1}};
    for (const Pair &pair : pairs) {
        QLabel *label = world.label(pair.label);
        QLabel *shadow = world.label(pair.shadow);
        QVERIFY(shadow && shadow->isVisible());
        QCOMPARE(label->text(), pair.text);
        QCOMPARE(shadow->text(), pair.text);
        QCOMPARE(label->pos(), pair.place);
        QCOMPARE(shadow->pos(), pair.place + QPoint(pair.offset, pair.offset));
        QCOMPARE(shadow->font(), label->font());
        QCOMPARE(textColor(label), front);
        QCOMPARE(textColor(shadow), standard);
    }
    const QFont title = world.label("Label1_0")->font();
    QCOMPARE(title.family(), u"Times New Roman"_s);
    QCOMPARE(title.pointSizeF(), 21.75);
    QVERIFY(title.bold() && title.italic());
    const QFont version = world.label("Label2_0")->font();
    QCOMPARE(version.pointSizeF(), 12.0);
    QVERIFY(version.bold() && !version.italic());

    QCOMPARE(world.label("Label3")->text(), AboutFrm::Copyright);
    QCOMPARE(world.label("Label4_0")->text(), AboutFrm::HomePage);
    QCOMPARE(world.label("Label4_1")->text(), AboutFrm::MailAddress);
    QCOMPARE(world.label("Label4_0")->pos(), QPoint(40, 88));
    QCOMPARE(world.label("Label4_1")->pos(), QPoint(88, 104));
    QCOMPARE(world.label("Label4_0")->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(world.label("Label4_1")->cursor().shape(), Qt::PointingHandCursor);
    auto *ok = form->findChild<QPushButton *>(u"Command1"_s);
    QCOMPARE(ok->text(), u"&OK"_s);
    QCOMPARE(ok->geometry(), QRect(112, 128, 81, 20));

    // Nothing is cut: every control lies inside the box.
    const QRect inside(QPoint(), form->size());
    // Direct children only, because geometry() is relative to the parent and would not be in the
    // box's coordinates for deeper ones.
    for (QWidget *child : form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        QVERIFY2(inside.contains(child->geometry()), qPrintable(child->objectName()));
}

// A link keeps its hover look until the mouse reaches the other link or the bare background;
// moving onto another control changes nothing. hoveredLink() is 0 for Label4_0, 1 for Label4_1 and
// -1 for none.
void TestAboutDialog::hoverFollowsTheMouse()
{
    AboutWorld world;
    AboutFrm *form = world.open();
    QLabel *home = world.label("Label4_0");
    QLabel *mail = world.label("Label4_1");
    QCOMPARE(form->hoveredLink(), -1);

    world.moveTo("Label4_0");
    QVERIFY(looksHovered(home));
    QCOMPARE(form->hoveredLink(), 0);

    world.moveTo("Label4_1");
    QVERIFY(looksPlain(home));
    QVERIFY(looksHovered(mail));
    QCOMPARE(form->hoveredLink(), 1);

    // Other controls leave the look where it is.
    for (const char *other : {"Label1_0", "Label2_0", "Image1", "Label3", "Command1"}) {
        world.moveTo(other);
        QVERIFY2(looksHovered(mail), other);
    }

    // This spot in the lower left corner has to stay free of controls, or the move would not count
    // as one over the background.
    world.moveTo(QPoint(4, form->height() - 4)); // the box's background
    QVERIFY(looksPlain(mail));
    QVERIFY(looksPlain(home));
    QCOMPARE(form->hoveredLink(), -1);
}

void TestAboutDialog::clickHandsOverTheAddress_data()
{
    QTest::addColumn<QByteArray>("link");
    QTest::addColumn<QString>("address");

    QTest::newRow("home page") << QByteArray("Label4_0") << u"https://kumomado.example/"_s;
    QTest::newRow("e-mail") << QByteArray("Label4_1") << u"mailto:kumomado@example.com"_s;
}

// One click hands over exactly one address, and success shows no message and leaves the box open.
void TestAboutDialog::clickHandsOverTheAddress()
{
    QFETCH(QByteArray, link);
    QFETCH(QString, address);

    AboutWorld world;
    world.open();
    QTest::mouseClick(world.label(link.constData()), Qt::LeftButton);
    QCOMPARE(world.links.opened, QStringList{address});
    QVERIFY(world.messages.shown().isEmpty());
    QVERIFY(world.box.form()->isVisible());
}

// A refused address leads to a single error message. OpenLink also passes the refusal on to its
// caller as false.
void TestAboutDialog::failedOpenIsTold()
{
    AboutWorld world;
    world.links.accept = false;
    world.open();
    QTest::mouseClick(world.label("Label4_0"), Qt::LeftButton);

    QCOMPARE(world.messages.shown().size(), 1);
    const ScriptedMessageBox::Shown &shown = world.messages.shown().first();
    QCOMPARE(shown.text, u"ｴﾗｰが発生しました。"_s);
    QCOMPARE(shown.title, u"ｴﾗｰ"_s);
    QCOMPARE(shown.icon, MessageBox::Icon::Critical);
    QVERIFY(world.box.form()->isVisible()); // the box stays open
    QVERIFY(!world.box.form()->OpenLink(u"mailto:kumomado@example.com"_s));
}

void TestAboutDialog::leavingUnloads_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("OK") << false;
    QTest::newRow("close box") << true;
}

void TestAboutDialog::leavingUnloads()
{
    QFETCH(bool, closeBox);

    AboutWorld world;
    AboutFrm *form = world.open();
    // The link is left hovered on purpose, so that the box built later can show that nothing of it
    // remains.
    world.moveTo("Label4_0");
    if (closeBox)
        form->close();
    else
        QTest::mouseClick(form->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);

    // The state, the z-order request and the calendar are settled by the time the click or close()
    // returns. The form itself may go later, so its end is waited for.
    QVERIFY(!world.state.AboutOpen);
    QCOMPARE(world.log, QStringList{u"zorder"_s});
    QVERIFY(world.calendar.isEnabled());
    // Once form() is null, the local pointer is stale until open() returns a new one.
    QVERIFY(QTest::qWaitFor([&] { return world.box.form() == nullptr; }));

    // Every opening builds the box again: one shadow each, no hover left.
    form = world.open();
    QCOMPARE(form->findChildren<QLabel *>(u"Label1_1"_s).size(), 1);
    QCOMPARE(form->hoveredLink(), -1);
    QVERIFY(!world.label("Label4_0")->font().underline());
}

// Return and the keypad's Enter are different keys to Qt, so each has a row.
void TestAboutDialog::keysOnTheFocusedButton_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void TestAboutDialog::keysOnTheFocusedButton()
{
    QFETCH(int, key);

    AboutWorld world;
    AboutFrm *form = world.open();
    // A widget gets the keyboard focus only in an active window, so the focus check has to come
    // after this wait.
    QVERIFY(QTest::qWaitForWindowActive(form));
    auto *ok = form->findChild<QPushButton *>(u"Command1"_s);
    QTRY_VERIFY(ok->hasFocus()); // the only control that takes the focus

    // The key goes where the window system sends it: to the focused button,
    // and on to the box where the button does not take it.
    QTest::keyClick(ok, Qt::Key(key));
    QVERIFY(!world.state.AboutOpen);
    // A single entry shows that the box was left once, even where the key passes from the button
    // to the box.
    QCOMPARE(world.log, QStringList{u"zorder"_s});
    QVERIFY(QTest::qWaitFor([&] { return world.box.form() == nullptr; }));
}

QTEST_MAIN(TestAboutDialog)
#include "tst_about_dialog.moc"
