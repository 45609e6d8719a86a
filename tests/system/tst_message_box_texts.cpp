// The real program's message boxes speak Japanese like the rest of its
// interface: the buttons of a question, read over the accessibility bus as
// a screen reader reads them, carry the toolkit's Japanese texts.
#include "AccessibilityBus.h"
#include "CalendarCells.h"
#include "support/SystemFixture.h"

#include <QDate>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

// An entry on the 10th of this month, for a deletion to ask about.
QDate entryDay()
{
    const QDate today = QDate::currentDate();
    return QDate(today.year(), today.month(), 10);
}

QByteArray scheduleWithEntry()
{
    return u"\"%1/%2/10\",\"会議\",9,\"\"\r\n"_s.arg(entryDay().year()).arg(entryDay().month()).toUtf8();
}

QStringList namesOf(const AccessibilityBus &bus, qint64 pid)
{
    QStringList names;
    for (const AccessibleNode &node : bus.nodesOf(pid))
        names << node.name;
    return names;
}

} // namespace

class TestMessageBoxTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void questionButtonsAreJapanese_data();
    void questionButtonsAreJapanese();
};

void TestMessageBoxTexts::questionButtonsAreJapanese_data()
{
    QTest::addColumn<QString>("answerKey");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("いいえ keeps the entry") << u"n"_s << false;
    QTest::newRow("はい deletes it") << u"y"_s << true;
}

void TestMessageBoxTexts::questionButtonsAreJapanese()
{
    QFETCH(QString, answerKey);
    QFETCH(bool, deleted);

    SystemFixture fixture({.schedule = scheduleWithEntry(), .settings = PlacedCalendarSettings});
    QVERIFY2(fixture.isReady(), qPrintable(fixture.error()));
    const AccessibilityBus bus(fixture.session());
    QVERIFY2(bus.isReady(), qPrintable(bus.error()));
    bus.exportToPrograms();
    QVERIFY2(fixture.startCalendarAt(PlacedCalendar), qPrintable(fixture.error()));
    XSession &session = fixture.session();
    const qint64 pid = fixture.program().pid();

    // The day's popup menu, and its deletion item by its access key.
    const QPoint day = PlacedCalendar + dayLabelPoint(entryDay());
    session.xdotool({u"mousemove"_s, QString::number(day.x()), QString::number(day.y()), u"click"_s, u"3"_s});
    QVERIFY2(XSession::waitFor([&] { return session.visibleWindowsOfPid(pid).size() > 1; }, 10000),
             "no popup menu opened");
    session.xdotool({u"key"_s, u"d"_s});
    const QString question = session.waitForWindowNamed(pid, u"予定の削除"_s);
    QVERIFY2(!question.isEmpty(), "the deletion asked nothing");

    QStringList names;
    const bool japanese = XSession::waitFor(
        [&] {
            names = namesOf(bus, pid);
            return names.contains(u"はい(Y)"_s) && names.contains(u"いいえ(N)"_s);
        },
        10000);
    QVERIFY2(japanese, qPrintable(names.join(u" | ")));
    QVERIFY2(!names.contains(u"Yes"_s) && !names.contains(u"No"_s) && !names.contains(u"&Yes"_s),
             qPrintable(names.join(u" | ")));

    // The access keys the captions show are the ones that answer.
    QVERIFY(session.waitForActive(question));
    session.xdotool({u"key"_s, u"alt+"_s + answerKey});
    QVERIFY2(XSession::waitFor([&] { return session.visibleWindowsOfPid(pid).size() == 1; }, 10000),
             "the question stayed");
    QVERIFY(fixture.program().endWith(SIGTERM));
    QCOMPARE(fixture.world().readScheduleFile().isEmpty(), deleted);
}

QTEST_GUILESS_MAIN(TestMessageBoxTexts)
#include "tst_message_box_texts.moc"
