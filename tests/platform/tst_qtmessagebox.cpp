#include "platform/QtMessageBox.h"
#include "platform/Translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

// The real message boxes: Japanese buttons whatever the locale, centred on
// the screen without a parent, and wide enough for their whole title.
class TestQtMessageBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void buttonsAreJapanese_data();
    void buttonsAreJapanese();
    void wholeTitleFits();
    void centredWithoutParent();
    void openWhileShown();

private:
    // Shows a box and hands the open box to inspect before closing it.
    MessageBox::Answer showAndInspect(const QString &title, MessageBox::Buttons buttons,
                                      const std::function<void(QMessageBox &)> &inspect);
    QtMessageBox m_messages;
};

void TestQtMessageBox::initTestCase()
{
    QVERIFY2(installToolkitJapanese(*QCoreApplication::instance()),
             "the toolkit's Japanese translation (qt6-translations-l10n) is missing");
}

MessageBox::Answer TestQtMessageBox::showAndInspect(const QString &title, MessageBox::Buttons buttons,
                                                    const std::function<void(QMessageBox &)> &inspect)
{
    bool inspected = false;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        QTRY_VERIFY(box->isVisible());
        inspect(*box);
        inspected = true;
        box->buttons().first()->click();
    });
    const MessageBox::Answer answer =
        m_messages.show(nullptr, MessageBox::Icon::Information, title, u"本文"_s, buttons);
    [&] { QVERIFY(inspected); }();
    return answer;
}

void TestQtMessageBox::buttonsAreJapanese_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("yes and no") << int(MessageBox::Buttons::YesNo)
                                << QStringList{u"はい(&Y)"_s, u"いいえ(&N)"_s};
    QTest::newRow("ok") << int(MessageBox::Buttons::Ok) << QStringList{u"OK"_s};
}

void TestQtMessageBox::buttonsAreJapanese()
{
    QFETCH(int, buttons);
    QFETCH(QStringList, captions);
    QStringList shown;
    showAndInspect(u"予定の削除"_s, MessageBox::Buttons(buttons), [&](QMessageBox &box) {
        for (QAbstractButton *button : box.buttons())
            shown << button->text();
    });
    shown.sort();
    captions.sort();
    QCOMPARE(shown, captions);
}

void TestQtMessageBox::wholeTitleFits()
{
    const QString title = u"アラーム - '26年12月20日 23時59分"_s;
    showAndInspect(title, MessageBox::Buttons::Ok, [&](QMessageBox &box) {
        QFont bold = box.font();
        bold.setBold(true);
        // The title text and the title bar's buttons beside it.
        QVERIFY(box.width() >= QFontMetrics(bold).horizontalAdvance(title) + 3 * 24);
    });
}

void TestQtMessageBox::centredWithoutParent()
{
    showAndInspect(u"Kumomado"_s, MessageBox::Buttons::Ok, [&](QMessageBox &box) {
        const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
        // Within the window frame's few pixels.
        QVERIFY2((box.geometry().center() - screenCentre).manhattanLength() <= 8,
                 qPrintable(u"box at %1,%2 %3x%4, screen %5,%6"_s.arg(box.geometry().x())
                                .arg(box.geometry().y())
                                .arg(box.width())
                                .arg(box.height())
                                .arg(screenCentre.x())
                                .arg(screenCentre.y())));
    });
}

void TestQtMessageBox::openWhileShown()
{
    QVERIFY(!m_messages.isOpen());
    bool openInside = false;
    showAndInspect(u"Kumomado"_s, MessageBox::Buttons::Ok,
                   [&](QMessageBox &) { openInside = m_messages.isOpen(); });
    QVERIFY(openInside);
    QVERIFY(!m_messages.isOpen());
}

QTEST_MAIN(TestQtMessageBox)
#include "tst_qtmessagebox.moc"
