// Reading alarm texts: the stored "H:M" and what is typed into the editor's
// hour and minute boxes.

#include "schedule/AlarmText.h"

#include <QTest>

using namespace Qt::StringLiterals;
using AlarmText::AlarmField;

// The three functions differ in strictness: readTime takes digits and one colon within the range
// of a day, compose joins two boxes unchecked, and checkBox tidies one typed box and refuses
// values out of range. A text that passes one of them may therefore still fail another.
class TestAlarmText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readTime_data();
    void readTime();
    void compose_data();
    void compose();
    void checkBox_data();
    void checkBox();
};

void TestAlarmText::readTime_data()
{
    QTest::addColumn<QString>("alarm");
    QTest::addColumn<QTime>("time");    // invalid = does not read
    QTest::addColumn<QString>("boxes"); // what the editor's boxes show, "hour|minute"

    // The boxes show plain numbers without padding, whatever zeros the stored text had: "09:05"
    // gives 9 and 5, "21:00" gives 21 and 0.
    QTest::newRow("9:30") << "9:30" << QTime(9, 30) << "9|30";
    QTest::newRow("9:0") << "9:0" << QTime(9, 0) << "9|0";
    QTest::newRow("21:5") << "21:5" << QTime(21, 5) << "21|5";
    QTest::newRow("leading zeros") << "09:05" << QTime(9, 5) << "9|5";
    QTest::newRow("21:00") << "21:00" << QTime(21, 0) << "21|0";
    // Extra zeros are accepted up to a point. Four digits still read, while the ten-digit hour
    // further down is rejected although its value is 9.
    QTest::newRow("many digits") << "0009:0005" << QTime(9, 5) << "9|5";
    QTest::newRow("midnight") << "0:00" << QTime(0, 0) << "0|0";
    QTest::newRow("last minute") << "23:59" << QTime(23, 59) << "23|59";
    // Out-of-range parts are rejected, not carried over: 24:00 does not become midnight and 9:60
    // does not become 10:00.
    QTest::newRow("hour 24") << "24:00" << QTime() << "";
    QTest::newRow("hour 25") << "25:00" << QTime() << "";
    QTest::newRow("minute 60") << "9:60" << QTime() << "";
    // The whole text has to fit the pattern, so a fraction, a third part, a missing part, a blank
    // or a sign makes it unreadable.
    QTest::newRow("decimal point") << "7.5:00" << QTime() << "";
    QTest::newRow("seconds") << "9:30:00" << QTime() << "";
    QTest::newRow("no minutes") << "9:" << QTime() << "";
    QTest::newRow("no hours") << ":30" << QTime() << "";
    QTest::newRow("no colon") << "930" << QTime() << "";
    QTest::newRow("blank") << " 9:30" << QTime() << "";
    QTest::newRow("minus") << "-1:30" << QTime() << "";
    // checkBox accepts full-width digits and a trailing 時, but the stored form has to use plain
    // digits.
    QTest::newRow("full-width digits") << "９:３０" << QTime() << "";
    QTest::newRow("hour written 12時") << "12時:00" << QTime() << "";
    QTest::newRow("ten digits") << "0000000009:30" << QTime() << "";
    QTest::newRow("empty") << "" << QTime() << "";
}

void TestAlarmText::readTime()
{
    QFETCH(QString, alarm);
    QFETCH(QTime, time);
    QFETCH(QString, boxes);
    const std::optional<QTime> read = AlarmText::readTime(alarm);
    // Whether the text reads at all is compared first, because an empty optional must not be
    // dereferenced. For unreadable rows the test ends here and the boxes column plays no part.
    QCOMPARE(read.has_value(), time.isValid());
    if (!read)
        return;
    QCOMPARE(*read, time);
    const AlarmText::BoxTexts shown = AlarmText::boxTexts(*read);
    // The bar keeps the parts apart; without it, 1 and 11 would look the same as 11 and 1.
    QCOMPARE(shown.hour + u'|' + shown.minute, boxes);
}

void TestAlarmText::compose_data()
{
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("minute");
    QTest::addColumn<QString>("alarm");
    QTest::newRow("both boxes") << u"9"_s << u"30"_s << u"9:30"_s;
    // Nothing is padded: 9 and 0 give "9:0", which readTime reads as 09:00.
    QTest::newRow("as they stand") << u"9"_s << u"0"_s << u"9:0"_s;
    QTest::newRow("minute from the list") << u"12"_s << u"00"_s << u"12:00"_s;
    // The result need not be readable: readTime rejects an hour of 7.5, and compose passes it on
    // all the same.
    QTest::newRow("not checked here") << u"7.5"_s << u"30"_s << u"7.5:30"_s;
    // One empty box is enough to give no alarm at all, rather than a half text such as "9:", which
    // would not read.
    QTest::newRow("minute empty") << u"9"_s << QString() << QString();
    QTest::newRow("hour empty") << QString() << u"30"_s << QString();
    QTest::newRow("both empty") << QString() << QString() << QString();
}

void TestAlarmText::compose()
{
    QFETCH(QString, hour);
    QFETCH(QString, minute);
    QFETCH(QString, alarm);
    QCOMPARE(AlarmText::compose(hour, minute), alarm);
}

void TestAlarmText::checkBox_data()
{
    QTest::addColumn<AlarmField>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("refused");

    // The box text is replaced by the number found in it, so a leading zero disappears.
    QTest::newRow("07 becomes 7") << AlarmField::Hour << u"07"_s << u"7"_s << false;
    // An empty box becomes 0, which is in range. In compose an empty box means no alarm, so the
    // order of the two calls matters.
    QTest::newRow("empty becomes 0") << AlarmField::Hour << QString() << u"0"_s << false;
    // The number at the start counts and whatever follows it is dropped; a text with no number at
    // its start gives 0.
    QTest::newRow("12時 becomes 12") << AlarmField::Hour << u"12時"_s << u"12"_s << false;
    QTest::newRow("leading blanks") << AlarmField::Hour << u"  8"_s << u"8"_s << false;
    QTest::newRow("a blank after the number") << AlarmField::Hour << u"8 時"_s << u"8"_s << false;
    QTest::newRow("no number gives 0") << AlarmField::Hour << u"abc"_s << u"0"_s << false;
    QTest::newRow("full-width digits") << AlarmField::Hour << u"１５"_s << u"15"_s << false;
    QTest::newRow("plus sign") << AlarmField::Hour << u"+9"_s << u"9"_s << false;
    QTest::newRow("minus zero is 0") << AlarmField::Hour << u"-0"_s << u"0"_s << false;
    QTest::newRow("hour 0") << AlarmField::Hour << u"0"_s << u"0"_s << false;
    QTest::newRow("hour 23") << AlarmField::Hour << u"23"_s << u"23"_s << false;
    // Fractions are kept and compared as they are: 23.9 passes and 24 does not. The text left in
    // the box can thus be one that readTime will not accept once composed.
    QTest::newRow("hour 7.5 passes the check") << AlarmField::Hour << u"7.5"_s << u"7.5"_s << false;
    QTest::newRow("hour 23.9 passes the check") << AlarmField::Hour << u"23.9"_s << u"23.9"_s << false;
    QTest::newRow("trailing point") << AlarmField::Hour << u"7."_s << u"7"_s << false;
    // A refused value is tidied like an accepted one and stays in the box, so 25時 becomes 25 and
    // is not reset to 0.
    QTest::newRow("hour 24") << AlarmField::Hour << u"24"_s << u"24"_s << true;
    QTest::newRow("hour -1") << AlarmField::Hour << u"-1"_s << u"-1"_s << true;
    QTest::newRow("hour 25時") << AlarmField::Hour << u"25時"_s << u"25"_s << true;
    QTest::newRow("minute 59") << AlarmField::Minute << u"59"_s << u"59"_s << false;
    QTest::newRow("minute 05 becomes 5") << AlarmField::Minute << u"05"_s << u"5"_s << false;
    QTest::newRow("minute 30分") << AlarmField::Minute << u"30分"_s << u"30"_s << false;
    QTest::newRow("minute 60") << AlarmField::Minute << u"60"_s << u"60"_s << true;
    QTest::newRow("minute 100分") << AlarmField::Minute << u"100分"_s << u"100"_s << true;
    QTest::newRow("minute -5") << AlarmField::Minute << u"-5"_s << u"-5"_s << true;
}

void TestAlarmText::checkBox()
{
    QFETCH(AlarmField, field);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QFETCH(bool, refused);

    const AlarmText::BoxCheck check = AlarmText::checkBox(field, typed);
    // The tidied text is given for both outcomes, so it is compared before the refusal is looked
    // at.
    QCOMPARE(check.text, after);
    QCOMPARE(check.refusal.has_value(), refused);
    if (!check.refusal)
        return;
    // The two titles differ in their width, as the two boxes always did.
    const bool hour = field == AlarmField::Hour;
    QCOMPARE(check.refusal->level, EditNotice::Level::Warning);
    QCOMPARE(check.refusal->title, hour ? u"アラーム設定"_s : u"ｱﾗｰﾑ設定"_s);
    // Both messages open with the same words, and only the upper limit tells them apart: 23 for
    // the hour, 59 for the minute.
    QCOMPARE(check.refusal->text,
             hour ? u"時間には0～23の値を指定してください。"_s : u"時間には0～59の値を指定してください。"_s);
}

QTEST_GUILESS_MAIN(TestAlarmText)
#include "tst_alarmtext.moc"
