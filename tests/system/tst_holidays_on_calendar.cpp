// Japan's national days off on the real calendar, read as a screen reader
// reads them: the day cells' tool tips over the accessibility bus. With the
// switch on in Kumomado.conf the month the calendar opens on, and the next
// one paged to, carry the days off of the published list before the user's
// entries; with it off only the entries. Cal.ini is left as it was.
#include "AccessibilityBus.h"
#include "support/SystemFixture.h"
#include "support/TodaySpan.h"

#include <QDate>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

// A yearly red 元日 of the user's own, and an entry on every 1st.
const QByteArray Schedule = "\"9999/1/1\",\"元日\",12,\"\"\r\n"
                            "\"9999/99/1\",\"月初\",0,\"\"\r\n";

// The published list's names, as the law names them.
QString lawName(const QString &listName)
{
    if (listName.endsWith(u" 振替休日"))
        return u"振替休日"_s;
    if (listName == u"休日")
        return u"国民の休日"_s;
    return listName;
}

// Day of month to name, from the published list "YYYY-MM-DD: name".
QMap<int, QString> publishedDaysOff(int year, int month)
{
    QMap<int, QString> days;
    QFile file(QStringLiteral(HOLIDAY_LIST));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return days;
    const QString prefix = QDate(year, month, 1).toString(u"yyyy-MM-"_s);
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.startsWith(prefix))
            continue;
        const qsizetype colon = line.indexOf(u':');
        days.insert(line.mid(8, 2).toInt(), lawName(line.mid(colon + 1).trimmed()));
    }
    return days;
}

QStringList entriesOn(int month, int day)
{
    QStringList texts;
    if (month == 1 && day == 1)
        texts << u"元日"_s;
    if (day == 1)
        texts << u"月初"_s;
    return texts;
}

// What each day's tool tip must read: the day off first, unless an entry of
// the same text stands there, then the entries in file order.
QMap<int, QString> expectedTips(int year, int month, bool holidays)
{
    const QMap<int, QString> daysOff = holidays ? publishedDaysOff(year, month) : QMap<int, QString>();
    QMap<int, QString> tips;
    for (int d = 1; d <= QDate(year, month, 1).daysInMonth(); ++d) {
        const QStringList entries = entriesOn(month, d);
        QStringList lines;
        if (daysOff.contains(d) && !entries.contains(daysOff.value(d)))
            lines << daysOff.value(d);
        lines << entries;
        if (!lines.isEmpty())
            tips.insert(d, lines.join(u" : "));
    }
    return tips;
}

// A tool tip given as markup, as the reader would speak it.
QString plain(QString tip)
{
    if (!Qt::mightBeRichText(tip))
        return tip;
    static const QRegularExpression lineBreak(u"<br\\s*/?>"_s, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(u"<[^>]*>"_s);
    tip.replace(lineBreak, u"\n"_s).remove(tag);
    return tip.replace(u"&lt;"_s, u"<"_s)
        .replace(u"&gt;"_s, u">"_s)
        .replace(u"&quot;"_s, u"\""_s)
        .replace(u"&nbsp;"_s, u" "_s)
        .replace(u"&amp;"_s, u"&"_s);
}

struct Shown
{
    QString title;
    QMap<int, QString> tips; // day cells that carry a tool tip
    QRect nextMonth;         // the picture that pages forward

    QString describe() const
    {
        QStringList days;
        for (auto it = tips.cbegin(); it != tips.cend(); ++it)
            days << u"%1 '%2'"_s.arg(it.key()).arg(it.value());
        return u"title '%1', tips: %2"_s.arg(title, days.join(u", "));
    }
};

Shown readCalendar(const AccessibilityBus &bus, qint64 pid)
{
    static const QRegularExpression title(u"^\\d{4}年 \\d{1,2}月$"_s);
    Shown shown;
    for (const AccessibleNode &node : bus.nodesOf(pid)) {
        bool isDay = false;
        const int day = node.name.toInt(&isDay);
        if (isDay && day >= 1 && day <= 31 && !node.description.isEmpty())
            shown.tips.insert(day, plain(node.description));
        else if (title.match(node.name).hasMatch())
            shown.title = node.name;
        else if (node.name == u"次月")
            shown.nextMonth = node.extents;
    }
    return shown;
}

} // namespace

class TestHolidaysOnCalendar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void openingMonthAndTheNext_data();
    void openingMonthAndTheNext();
};

void TestHolidaysOnCalendar::openingMonthAndTheNext_data()
{
    QTest::addColumn<bool>("holidays");
    QTest::newRow("NationalHolidays=True") << true;
    QTest::newRow("NationalHolidays=False") << false;
}

void TestHolidaysOnCalendar::openingMonthAndTheNext()
{
    QFETCH(bool, holidays);

    if (TodaySpan().first().year() >= 2050)
        QSKIP("the published list in the test data ends with 2050");

    // A day that begins turns the calendar back to its month, from the next
    // one paged to as well: a run during which a day began and that found
    // another month than it waited for is made again, on the new day.
    for (int run = 1;; ++run) {
        const TodaySpan today;
        const QString settings =
            u"[General]\nShowTitle=False\nNationalHolidays=%1\n"_s.arg(holidays ? u"True"_s : u"False"_s);
        SystemFixture fixture({.schedule = Schedule, .settings = settings});
        QVERIFY2(fixture.isReady(), qPrintable(fixture.error()));
        const AccessibilityBus bus(fixture.session());
        QVERIFY2(bus.isReady(), qPrintable(bus.error()));
        bus.exportToPrograms();
        QVERIFY2(fixture.startCalendar(), qPrintable(fixture.error()));
        const qint64 pid = fixture.program().pid();

        // The calendar opens on the program's month, and the next one follows
        // the month it showed.
        QDate shownMonth;
        bool turnedBack = false;
        for (int step = 0; step < 2 && !turnedBack; ++step) {
            QString title;
            QMap<int, QString> expected;
            Shown shown;
            const bool ok = XSession::waitFor(
                [&] {
                    shown = readCalendar(bus, pid);
                    QList<QDate> months;
                    if (step == 0) {
                        for (const QDate &day : today.days())
                            months << QDate(day.year(), day.month(), 1);
                    } else {
                        months << shownMonth.addMonths(1);
                    }
                    for (const QDate &month : months) {
                        title = u"%1年 %2月"_s.arg(month.year()).arg(month.month());
                        expected = expectedTips(month.year(), month.month(), holidays);
                        if (shown.title == title && shown.tips == expected) {
                            shownMonth = month;
                            return true;
                        }
                    }
                    return false;
                },
                10000);
            if (!ok && today.dayChanged() && run == 1) {
                turnedBack = true;
                break;
            }
            QVERIFY2(ok, qPrintable(u"shown: %1; expected %2 with %3"_s.arg(shown.describe(), title)
                                        .arg(Shown{title, expected, {}}.describe())));
            if (step == 0) {
                QVERIFY2(!shown.nextMonth.isEmpty(),
                         "the next-month picture is not on the accessibility bus");
                const QPoint centre = shown.nextMonth.center();
                fixture.session().xdotool({u"mousemove"_s, QString::number(centre.x()),
                                           QString::number(centre.y()), u"click"_s, u"1"_s});
            }
        }

        QVERIFY(fixture.program().endWith(SIGTERM));
        QCOMPARE(fixture.world().readScheduleFile(), Schedule);
        QCOMPARE(fixture.world().readSettings().value(u"NationalHolidays"_s),
                 holidays ? u"True"_s : u"False"_s);
        if (!turnedBack)
            break;
    }
}

QTEST_GUILESS_MAIN(TestHolidaysOnCalendar)
#include "tst_holidays_on_calendar.moc"
