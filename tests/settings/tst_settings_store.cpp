/*
 * Checks how settings travel between stored text and a Settings value. Many loading tests write
 * texts into an INI file in a temporary folder, load it with a chosen Environment and compare one
 * field, picked by name through fieldValue(). Others use the user's own store inside a TestWorld,
 * for the first start, the full round trip, the exact text of the saved file and a store that
 * can't be written. The _data methods hold the rules as rows of input and expected value, and the
 * test bodies stay the same for every row.
 */
#include "support/TestWorld.h"

#include "settings/Settings.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <limits>
#include <utility>
#include <vector>

using SettingsStore::Environment;

// Lets a whole Settings value sit in a test data column, which saveThenLoadKeepsEveryValue() needs
// for addColumn and QFETCH. The macro has to stand outside the namespace below.
Q_DECLARE_METATYPE(Settings)

namespace {

// The first two letters are full-width ones. Names are compared exactly, so an ASCII MS would not
// match.
const QString MinchoFont = QStringLiteral("ＭＳ 明朝");
const QString ComicFont = QStringLiteral("Comic Sans MS");

// Written out by hand rather than taken from the store's table, so a row there
// that names the wrong field shows up here.
const std::vector<std::pair<QString, std::function<QVariant(const Settings &)>>> &fields()
{
    // Built on the first call and then shared. Each value is wrapped in a QVariant so that
    // numbers, flags and names can be compared through one column. A new setting needs a row here
    // as well: the round trip loops over this list and would not notice a field that is absent
    // from it.
    static const std::vector<std::pair<QString, std::function<QVariant(const Settings &)>>> all{
        {"Left", [](const Settings &s) { return QVariant(s.Left); }},
        {"Top", [](const Settings &s) { return QVariant(s.Top); }},
        {"Transparency", [](const Settings &s) { return QVariant(s.Transparency); }},
        {"CalendarBox", [](const Settings &s) { return QVariant(s.CalendarBox); }},
        {"MonthIcon", [](const Settings &s) { return QVariant(s.MonthIcon); }},
        {"ShowTitle", [](const Settings &s) { return QVariant(s.ShowTitle); }},
        {"BottomView", [](const Settings &s) { return QVariant(s.BottomView); }},
        {"CursorColor", [](const Settings &s) { return QVariant(s.CursorColor); }},
        {"CalendarBackColor", [](const Settings &s) { return QVariant(s.CalendarBackColor); }},
        {"BoxColor", [](const Settings &s) { return QVariant(s.BoxColor); }},
        {"FontName", [](const Settings &s) { return QVariant(s.FontName); }},
        {"FontSize", [](const Settings &s) { return QVariant(s.FontSize); }},
        {"FontItalic", [](const Settings &s) { return QVariant(s.FontItalic); }},
        {"FontBold", [](const Settings &s) { return QVariant(s.FontBold); }},
        {"DayFontName", [](const Settings &s) { return QVariant(s.DayFontName); }},
        {"DayFontSize", [](const Settings &s) { return QVariant(s.DayFontSize); }},
        {"DayFontItalic", [](const Settings &s) { return QVariant(s.DayFontItalic); }},
        {"DayFontBold", [](const Settings &s) { return QVariant(s.DayFontBold); }},
        {"SaturdayColor", [](const Settings &s) { return QVariant(s.SaturdayColor); }},
        {"SundayColor", [](const Settings &s) { return QVariant(s.SundayColor); }},
        {"WeekdaysColor", [](const Settings &s) { return QVariant(s.WeekdaysColor); }},
        {"YearColor", [](const Settings &s) { return QVariant(s.YearColor); }},
        {"ShadowColor", [](const Settings &s) { return QVariant(s.ShadowColor); }},
        {"NationalHolidays", [](const Settings &s) { return QVariant(s.NationalHolidays); }},
        {"Autostart", [](const Settings &s) { return QVariant(s.Autostart); }},
    };
    return all;
}

QVariant fieldValue(const Settings &settings, const QString &name)
{
    for (const auto &[fieldName, value] : fields()) {
        if (fieldName == name)
            return value(settings);
    }
    // A misspelt name in a data row stops the whole run here, since an empty value handed back
    // could be mistaken for one that was loaded. qFatal() doesn't return, so the line after it is
    // never reached.
    qFatal("no field %s", qPrintable(name));
    return {};
}

// Every value differs from its default, and no two fields hold the same value
// where their types allow it, so a value landing in the wrong field shows.
Settings everyValueChanged()
{
    Settings s;
    s.Left = -120;
    s.Top = 345;
    s.Transparency = true;
    s.CalendarBox = true;
    // MonthIcon and ShowTitle are on by default, so changed means off for them. The same holds for
    // DayFontBold further down.
    s.MonthIcon = false;
    s.ShowTitle = false;
    s.BottomView = true;
    s.CursorColor = 1;
    // The constant is too large for a signed 32-bit number, so it is written unsigned and
    // converted: 0x80000005 becomes -2147483643. That is the default of BoxColor, and BoxColor
    // gets the default of CalendarBackColor, so both differ from their own.
    s.CalendarBackColor = qint32(0x80000005u);
    s.BoxColor = qint32(0x80000001u);
    s.FontName = QStringLiteral("ＭＳ ゴシック");
    s.FontSize = 12;
    s.FontItalic = true;
    s.FontBold = true;
    s.DayFontName = MinchoFont; // stored, so it wins over an installed Comic Sans MS
    s.DayFontSize = 14;
    s.DayFontItalic = true;
    s.DayFontBold = false;
    s.SaturdayColor = 2;
    s.SundayColor = 3;
    s.WeekdaysColor = 4;
    s.YearColor = 5;
    s.ShadowColor = 6;
    s.NationalHolidays = true;
    s.Autostart = true;
    return s;
}

// A store holding the given texts, read back through a second store on the
// same file as the program would at its next start.
class StoredTexts
{
public:
    // m_dir is built before this body runs, so file() already gives a usable path here. The
    // writer's destructor at the end of the body writes the texts out. With an empty list nothing
    // is set, and load() then sees a store without values, as at a first start.
    explicit StoredTexts(const std::vector<std::pair<QString, QString>> &texts)
    {
        QSettings writer(file(), QSettings::IniFormat);
        for (const auto &[name, text] : texts)
            writer.setValue(name, text);
    }
    QString file() const { return m_dir.filePath(QStringLiteral("Kumomado.conf")); }
    Settings load(const Environment &environment) const
    {
        // A new reader is made for each call, so a test can load the same store twice under
        // different environments.
        const QSettings reader(file(), QSettings::IniFormat);
        return SettingsStore::LoadSettings(reader, environment);
    }

private:
    // Removes the folder when the object goes, so the path from file() is good only as long as the
    // StoredTexts lives.
    QTemporaryDir m_dir;
};

// The environment for tests that are not about the environment: the screen can be read, so a
// stored Transparency is kept, and Comic Sans MS is not in the font list, so a missing DayFontName
// becomes MinchoFont.
const Environment X11{true, {QStringLiteral("DejaVu Sans")}};

} // namespace

// Qt Test pairs a test with the slot of the same name plus _data and runs the test once for each
// row it adds. The names have to match exactly, or the test runs without its columns and QFETCH
// fails.
class TestSettingsStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstStartTakesDefaults_data();
    void firstStartTakesDefaults();
    void readsStoredText_data();
    void readsStoredText();
    void readsHandEditedFile_data();
    void readsHandEditedFile();
    void transparencyNeedsReadableScreen_data();
    void transparencyNeedsReadableScreen();
    void dayFontNameDefault_data();
    void dayFontNameDefault();
    void saveThenLoadKeepsEveryValue_data();
    void saveThenLoadKeepsEveryValue();
    void savedFileShowsRegistryTexts();
    void unwritableStoreReportsFailure_data();
    void unwritableStoreReportsFailure();
};

void TestSettingsStore::firstStartTakesDefaults_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("Left") << "Left" << QVariant(0);
    QTest::newRow("Top") << "Top" << QVariant(0);
    QTest::newRow("Transparency") << "Transparency" << QVariant(false);
    QTest::newRow("CalendarBox") << "CalendarBox" << QVariant(false);
    QTest::newRow("MonthIcon") << "MonthIcon" << QVariant(true);
    QTest::newRow("ShowTitle") << "ShowTitle" << QVariant(true);
    QTest::newRow("BottomView") << "BottomView" << QVariant(false);
    // Colours are stored as one number with red lowest: 100 + 65280 + 13107200 gives 13172580, the
    // number that later rows and the saved file show.
    QTest::newRow("CursorColor, RGB(100, 255, 200)")
        << "CursorColor" << QVariant(100 + 256 * 255 + 65536 * 200);
    // System colours are the index with the top bit set, read as signed 32 bits: index 1 is
    // 0x80000001, or -2147483648 + 1.
    QTest::newRow("CalendarBackColor, system colour 1") << "CalendarBackColor" << QVariant(-2147483647);
    QTest::newRow("BoxColor, system colour 5") << "BoxColor" << QVariant(-2147483643);
    QTest::newRow("FontName") << "FontName" << QVariant(MinchoFont);
    QTest::newRow("FontSize") << "FontSize" << QVariant(9);
    QTest::newRow("FontItalic") << "FontItalic" << QVariant(false);
    QTest::newRow("FontBold") << "FontBold" << QVariant(false);
    // Holds only because the X11 environment lists no Comic Sans MS; dayFontNameDefault() covers
    // the other case.
    QTest::newRow("DayFontName without Comic Sans MS") << "DayFontName" << QVariant(MinchoFont);
    QTest::newRow("DayFontSize") << "DayFontSize" << QVariant(9);
    QTest::newRow("DayFontItalic") << "DayFontItalic" << QVariant(false);
    QTest::newRow("DayFontBold") << "DayFontBold" << QVariant(true);
    // Red is 0 and adds nothing: 150 * 256 is 38400, 255 * 65536 is 16711680, together 16750080.
    QTest::newRow("SaturdayColor, RGB(0, 150, 255)") << "SaturdayColor" << QVariant(150 * 256 + 255 * 65536);
    QTest::newRow("SundayColor, red") << "SundayColor" << QVariant(255);
    QTest::newRow("WeekdaysColor, white") << "WeekdaysColor" << QVariant(16777215);
    QTest::newRow("YearColor, white") << "YearColor" << QVariant(16777215);
    QTest::newRow("ShadowColor, RGB(70, 70, 70)") << "ShadowColor" << QVariant(70 + 256 * 70 + 65536 * 70);
    QTest::newRow("NationalHolidays") << "NationalHolidays" << QVariant(false);
    QTest::newRow("Autostart") << "Autostart" << QVariant(false);
}

void TestSettingsStore::firstStartTakesDefaults()
{
    QFETCH(QString, name);
    QFETCH(QVariant, expected);

    const TestWorld home;
    QVERIFY(home.isValid());
    // Makes sure that the world starts without a store. A file already there could supply the
    // values and hide a wrong default.
    QVERIFY(!QFile::exists(home.settingsFile()));

    const Settings loaded = SettingsStore::LoadSettings(X11);
    QCOMPARE(fieldValue(loaded, name), expected);
}

void TestSettingsStore::readsStoredText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("stored"); // invalid: no value at all
    QTest::addColumn<QVariant>("expected");

    // An invalid QVariant, which is not the same as QVariant(""): for the first no key is written,
    // for the second the key is there with an empty text. Both have to end in the default.
    const QVariant missing;

    // Exactly "True"; default on, so a stored "False" and a missing value differ.
    QTest::newRow("MonthIcon True") << "MonthIcon" << QVariant("True") << QVariant(true);
    QTest::newRow("MonthIcon False") << "MonthIcon" << QVariant("False") << QVariant(false);
    QTest::newRow("MonthIcon missing") << "MonthIcon" << missing << QVariant(true);
    QTest::newRow("MonthIcon empty") << "MonthIcon" << QVariant("") << QVariant(true);
    QTest::newRow("MonthIcon spaces only") << "MonthIcon" << QVariant("   ") << QVariant(true);
    QTest::newRow("MonthIcon true is not True") << "MonthIcon" << QVariant("true") << QVariant(false);
    QTest::newRow("MonthIcon 1 is not True") << "MonthIcon" << QVariant("1") << QVariant(false);
    // For this group a text that is not understood means off, even where the default is on.
    // DayFontBold below goes the other way and falls back to its default.
    QTest::newRow("MonthIcon abc") << "MonthIcon" << QVariant("abc") << QVariant(false);
    QTest::newRow("ShowTitle False") << "ShowTitle" << QVariant("False") << QVariant(false);
    QTest::newRow("ShowTitle missing") << "ShowTitle" << missing << QVariant(true);
    QTest::newRow("CalendarBox True") << "CalendarBox" << QVariant("True") << QVariant(true);
    // The text is compared with its spaces, while numbers such as the padded 12 below are read
    // without them.
    QTest::newRow("CalendarBox padded True is not True")
        << "CalendarBox" << QVariant(" True ") << QVariant(false);
    QTest::newRow("BottomView True") << "BottomView" << QVariant("True") << QVariant(true);
    QTest::newRow("BottomView -1 is not True") << "BottomView" << QVariant("-1") << QVariant(false);

    // Truth values; FontItalic defaults off and DayFontBold on, so an
    // unreadable text is told apart from one read as off or on.
    QTest::newRow("FontItalic True") << "FontItalic" << QVariant("True") << QVariant(true);
    QTest::newRow("FontItalic 1") << "FontItalic" << QVariant("1") << QVariant(true);
    QTest::newRow("FontItalic -1") << "FontItalic" << QVariant("-1") << QVariant(true);
    // Compared with zero as it stands. Rounded first, half to even, 0.5 would become 0 and turn
    // the flag off.
    QTest::newRow("FontItalic 0.5") << "FontItalic" << QVariant("0.5") << QVariant(true);
    QTest::newRow("FontItalic abc takes default") << "FontItalic" << QVariant("abc") << QVariant(false);
    QTest::newRow("FontBold True") << "FontBold" << QVariant("True") << QVariant(true);
    QTest::newRow("DayFontItalic 1") << "DayFontItalic" << QVariant("1") << QVariant(true);
    QTest::newRow("DayFontBold False") << "DayFontBold" << QVariant("False") << QVariant(false);
    QTest::newRow("DayFontBold 0") << "DayFontBold" << QVariant("0") << QVariant(false);
    QTest::newRow("DayFontBold abc takes default") << "DayFontBold" << QVariant("abc") << QVariant(true);
    QTest::newRow("DayFontBold true takes default") << "DayFontBold" << QVariant("true") << QVariant(true);
    QTest::newRow("DayFontBold empty") << "DayFontBold" << QVariant("") << QVariant(true);
    QTest::newRow("NationalHolidays True") << "NationalHolidays" << QVariant("True") << QVariant(true);
    QTest::newRow("NationalHolidays -1") << "NationalHolidays" << QVariant("-1") << QVariant(true);
    QTest::newRow("NationalHolidays False") << "NationalHolidays" << QVariant("False") << QVariant(false);
    QTest::newRow("NationalHolidays 0") << "NationalHolidays" << QVariant("0") << QVariant(false);
    QTest::newRow("NationalHolidays missing") << "NationalHolidays" << missing << QVariant(false);
    // The default is off, so taking yes for a true value would show. The Autostart row with on
    // works the same way.
    QTest::newRow("NationalHolidays yes takes default")
        << "NationalHolidays" << QVariant("yes") << QVariant(false);
    QTest::newRow("Autostart True") << "Autostart" << QVariant("True") << QVariant(true);
    QTest::newRow("Autostart missing") << "Autostart" << missing << QVariant(false);
    QTest::newRow("Autostart on takes default") << "Autostart" << QVariant("on") << QVariant(false);

    // Numbers, rounded halves to even; places 32-bit, font sizes 16-bit.
    QTest::newRow("Left -120") << "Left" << QVariant("-120") << QVariant(-120);
    // 12.5 lies halfway between 12 and 13 and goes to the even 12, where rounding halves up would
    // give 13. The next row shows that halves are not simply cut off: 13.5 goes to 14.
    QTest::newRow("Left 12.5 rounds down to even") << "Left" << QVariant("12.5") << QVariant(12);
    QTest::newRow("Left 13.5 rounds up to even") << "Left" << QVariant("13.5") << QVariant(14);
    QTest::newRow("Left -12.5") << "Left" << QVariant("-12.5") << QVariant(-12);
    QTest::newRow("Left 12.6") << "Left" << QVariant("12.6") << QVariant(13);
    QTest::newRow("Left padded 12") << "Left" << QVariant(" 12 ") << QVariant(12);
    QTest::newRow("Left 1e3") << "Left" << QVariant("1e3") << QVariant(1000);
    QTest::newRow("Left -32768") << "Left" << QVariant("-32768") << QVariant(-32768);
    // x = 3000 px on a desktop of two screens.
    QTest::newRow("Left 45000 beyond 16 bits") << "Left" << QVariant("45000") << QVariant(45000);
    QTest::newRow("Left 99999") << "Left" << QVariant("99999") << QVariant(99999);
    // Halfway between 32767 and 32768, the even one is 32768, just past the 16-bit range. It is
    // kept, since places have 32 bits.
    QTest::newRow("Left 32767.5 rounds past 16 bits") << "Left" << QVariant("32767.5") << QVariant(32768);
    // Written as a subtraction because 2147483648 doesn't fit an int: with a plain minus sign in
    // front, the expected value would be of a wider type.
    QTest::newRow("Left lowest 32-bit") << "Left" << QVariant("-2147483648") << QVariant(-2147483647 - 1);
    QTest::newRow("Left highest 32-bit") << "Left" << QVariant("2147483647") << QVariant(2147483647);
    QTest::newRow("Left 2147483648 takes default") << "Left" << QVariant("2147483648") << QVariant(0);
    // The range has to be checked after rounding: the half goes to the even 2147483648, one above
    // the highest 32-bit value, so the default is taken.
    QTest::newRow("Left 2147483647.5 rounds out of range")
        << "Left" << QVariant("2147483647.5") << QVariant(0);
    QTest::newRow("Left abc takes default") << "Left" << QVariant("abc") << QVariant(0);
    QTest::newRow("Left 12px takes default") << "Left" << QVariant("12px") << QVariant(0);
    // Qt's conversion from text to double accepts inf as a number, so a successful conversion
    // alone is not enough to accept the value.
    QTest::newRow("Left inf takes default") << "Left" << QVariant("inf") << QVariant(0);
    QTest::newRow("Top 7000") << "Top" << QVariant("7000") << QVariant(7000);
    QTest::newRow("Top -40000") << "Top" << QVariant("-40000") << QVariant(-40000);
    QTest::newRow("Top -2147483649 takes default") << "Top" << QVariant("-2147483649") << QVariant(0);
    // One above the highest signed 16-bit value. The same text would be accepted for Left or Top.
    QTest::newRow("FontSize 32768 takes default") << "FontSize" << QVariant("32768") << QVariant(9);
    QTest::newRow("FontSize 12") << "FontSize" << QVariant("12") << QVariant(12);
    QTest::newRow("FontSize 0 takes default") << "FontSize" << QVariant("0") << QVariant(9);
    // Rounds half to even to 0, and a size has to be at least 1, so the default 9 comes back.
    // Checking for a positive value before rounding would let it through as 0.
    QTest::newRow("FontSize 0.5 rounds to 0") << "FontSize" << QVariant("0.5") << QVariant(9);
    QTest::newRow("FontSize -3 takes default") << "FontSize" << QVariant("-3") << QVariant(9);
    QTest::newRow("DayFontSize 99999 takes default") << "DayFontSize" << QVariant("99999") << QVariant(9);
    QTest::newRow("DayFontSize empty") << "DayFontSize" << QVariant("") << QVariant(9);

    // Colours, 32-bit.
    QTest::newRow("colour RGB") << "CursorColor" << QVariant("255") << QVariant(255);
    QTest::newRow("colour system 1") << "CursorColor" << QVariant("-2147483647") << QVariant(-2147483647);
    QTest::newRow("colour lowest") << "CursorColor" << QVariant("-2147483648")
                                   << QVariant(std::numeric_limits<qint32>::min());
    // Unsigned texts for the upper half of the 32-bit range stand for the same bits read as
    // signed: 2147483649 - 4294967296 is -2147483647. By the same sum 4294967295 gives -1.
    QTest::newRow("colour unsigned system 1")
        << "CursorColor" << QVariant("2147483649") << QVariant(-2147483647);
    QTest::newRow("colour unsigned highest") << "CursorColor" << QVariant("4294967295") << QVariant(-1);
    // Cut down to 32 bits this would be 0, which is black. The default 13172580 shows that the
    // value was refused and not wrapped.
    QTest::newRow("colour above 32 bits") << "CursorColor" << QVariant("4294967296") << QVariant(13172580);
    QTest::newRow("colour below 32 bits") << "CursorColor" << QVariant("-2147483649") << QVariant(13172580);
    QTest::newRow("colour abc") << "CursorColor" << QVariant("abc") << QVariant(13172580);
    QTest::newRow("colour hex is no decimal") << "ShadowColor" << QVariant("&H80000001") << QVariant(4605510);
    QTest::newRow("colour empty") << "BoxColor" << QVariant("") << QVariant(-2147483643);

    // Font names as they are.
    QTest::newRow("FontName Arial") << "FontName" << QVariant("Arial") << QVariant("Arial");
    QTest::newRow("FontName with a comma")
        << "FontName" << QVariant("Noto Sans, Bold") << QVariant("Noto Sans, Bold");
    QTest::newRow("FontName non-ASCII")
        << "FontName" << QVariant("ＭＳ ゴシック") << QVariant("ＭＳ ゴシック");
    // A name of nothing but spaces counts as missing. Spaces around a real name are kept, which
    // the padded name in saveThenLoadKeepsEveryValue_data() checks.
    QTest::newRow("FontName blank") << "FontName" << QVariant(" ") << QVariant(MinchoFont);
}

void TestSettingsStore::readsStoredText()
{
    QFETCH(QString, name);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, expected);

    // Stays empty when the row has no stored value, so the key itself is absent from the file.
    std::vector<std::pair<QString, QString>> texts;
    if (stored.isValid())
        texts.emplace_back(name, stored.toString());
    const StoredTexts store(texts);

    QCOMPARE(fieldValue(store.load(X11), name), expected);
}

void TestSettingsStore::readsHandEditedFile_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("expected");

    // QSettings splits an unquoted value at its commas into a list of strings, and a QVariant
    // holding a list of two gives an empty text from toString(). The load has to put the parts
    // together again to return the whole name.
    QTest::newRow("font name with a comma, unquoted")
        << QByteArray("FontName=Noto Sans, Bold") << "FontName" << QVariant("Noto Sans, Bold");
    QTest::newRow("font name in UTF-8")
        << QByteArray("DayFontName=ＭＳ ゴシック") << "DayFontName" << QVariant("ＭＳ ゴシック");
    QTest::newRow("spaces around a number") << QByteArray("Left =   -120   ") << "Left" << QVariant(-120);
    // QSettings turns this notation into a rectangle and not into text, and a rectangle has no
    // number to read, so Top takes its default.
    QTest::newRow("a rectangle where a number belongs")
        << QByteArray("Top=@Rect(1 2 3 4)") << "Top" << QVariant(0);
    // The key exists, but QSettings hands back an invalid value for it. Expecting true tells this
    // apart from unreadable text, which would switch MonthIcon off.
    QTest::newRow("an invalid variant")
        << QByteArray("MonthIcon=@Invalid()") << "MonthIcon" << QVariant(true);
    // Arrives as a list of two. Neither the first number nor a joined text may be taken as the
    // size.
    QTest::newRow("a list of numbers") << QByteArray("FontSize=1,2") << "FontSize" << QVariant(9);
    QTest::newRow("a line without a value") << QByteArray("ShowTitle") << "ShowTitle" << QVariant(true);
}

void TestSettingsStore::readsHandEditedFile()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, name);
    QFETCH(QVariant, expected);

    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Kumomado.conf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Written as raw bytes, because a QSettings writer would quote and escape the line under test.
    // BottomView comes after that line and is off by default, so it is true at the end only if
    // reading went on past the odd line.
    file.write("[General]\n" + line + "\nBottomView=True\n");
    file.close();

    const QSettings store(path, QSettings::IniFormat);
    const Settings loaded = SettingsStore::LoadSettings(store, X11);
    QCOMPARE(fieldValue(loaded, name), expected);
    QVERIFY(loaded.BottomView); // the lines around it still read
}

// Transparency comes out on only when the stored text is exactly True and the screen can be read;
// the rows take away one condition at a time.
void TestSettingsStore::transparencyNeedsReadableScreen_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("screenCanBeRead");
    QTest::addColumn<bool>("expected");

    QTest::newRow("True, screen readable") << QVariant("True") << true << true;
    QTest::newRow("True, screen not readable") << QVariant("True") << false << false;
    QTest::newRow("False, screen readable") << QVariant("False") << true << false;
    QTest::newRow("missing, screen readable") << QVariant() << true << false;
    QTest::newRow("true, screen readable") << QVariant("true") << true << false;
}

void TestSettingsStore::transparencyNeedsReadableScreen()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, screenCanBeRead);
    QFETCH(bool, expected);

    // CalendarBox is off by default, so finding it on later proves that the file was read even
    // where Transparency comes out off.
    std::vector<std::pair<QString, QString>> texts{{"CalendarBox", "True"}};
    if (stored.isValid())
        texts.emplace_back("Transparency", stored.toString());
    const StoredTexts store(texts);

    const Settings loaded = store.load(Environment{screenCanBeRead, {}});
    QCOMPARE(loaded.Transparency, expected);
    QVERIFY(loaded.CalendarBox); // only Transparency depends on the screen

    // What the next exit writes back.
    QSettings writer(store.file(), QSettings::IniFormat);
    // Goes into the file that held the stored text. If True was loaded on a screen that can't be
    // read, False now replaces it, so the setting stays off at later starts, even on a screen that
    // can be read.
    QVERIFY(SettingsStore::SaveSettings(writer, loaded));
    // The writer is still open at this point. QSettings objects on the same file within one
    // process share their contents, so the reader sees the new value anyway.
    const QSettings reader(store.file(), QSettings::IniFormat);
    QCOMPARE(reader.value("Transparency").toString(),
             expected ? QStringLiteral("True") : QStringLiteral("False"));
}

// Comic Sans MS is preferred only if the list holds exactly that name and the stored name is
// missing or blank. A different letter case or a longer name that starts the same way doesn't
// count.
void TestSettingsStore::dayFontNameDefault_data()
{
    QTest::addColumn<QStringList>("fonts");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("expected");

    QTest::newRow("Comic Sans MS installed")
        << QStringList{"DejaVu Sans", ComicFont} << QVariant() << ComicFont;
    QTest::newRow("Comic Sans MS installed, blank stored")
        << QStringList{ComicFont} << QVariant("  ") << ComicFont;
    QTest::newRow("no fonts") << QStringList{} << QVariant() << MinchoFont;
    QTest::newRow("other letter case")
        << QStringList{"comic sans ms", "COMIC SANS MS"} << QVariant() << MinchoFont;
    QTest::newRow("longer name") << QStringList{"Comic Sans MS Bold"} << QVariant() << MinchoFont;
    QTest::newRow("stored name wins")
        << QStringList{ComicFont} << QVariant("Arial") << QStringLiteral("Arial");
}

void TestSettingsStore::dayFontNameDefault()
{
    QFETCH(QStringList, fonts);
    QFETCH(QVariant, stored);
    QFETCH(QString, expected);

    std::vector<std::pair<QString, QString>> texts;
    if (stored.isValid())
        texts.emplace_back("DayFontName", stored.toString());
    const StoredTexts store(texts);

    const Settings loaded = store.load(Environment{true, fonts});
    QCOMPARE(loaded.DayFontName, expected);
    QCOMPARE(loaded.FontName, MinchoFont); // the title font has no such preference

    // The same names given only when asked for: once, and only when the
    // stored name leaves the default to decide.
    int asked = 0;
    // The plain list is left empty here, so the names can come only from the callback, and the
    // result has to equal the one from the list above.
    const Settings lazily = store.load(Environment{true, {}, [&] {
                                                       ++asked;
                                                       return fonts;
                                                   }});
    QCOMPARE(lazily.DayFontName, expected);
    // A missing value gives an empty text and two spaces are trimmed to one, so both expect a
    // single call. With Arial stored the answer is known already, and the count has to stay 0.
    QCOMPARE(asked, stored.toString().trimmed().isEmpty() ? 1 : 0);
}

void TestSettingsStore::saveThenLoadKeepsEveryValue_data()
{
    QTest::addColumn<Settings>("saved");

    QTest::newRow("every value changed") << everyValueChanged();

    // Puts numbers at the ends of their accepted ranges, so a limit that is off by one brings back
    // the default and fails the comparison.
    Settings extremes;
    extremes.Left = std::numeric_limits<qint32>::min();
    extremes.Top = std::numeric_limits<qint32>::max();
    extremes.CursorColor = std::numeric_limits<qint32>::min();
    extremes.CalendarBackColor = -1;
    extremes.BoxColor = std::numeric_limits<qint32>::max();
    extremes.FontName = QStringLiteral("Noto Sans, Bold");
    // The spaces, semicolon, equals sign and quotes all have a meaning in an INI file, so the name
    // survives only if it is quoted and escaped on the way out.
    extremes.DayFontName = QStringLiteral("  padded; =\"odd\" name  ");
    extremes.FontSize = 1;
    // Size 1 above and 32767 here are the lowest and highest accepted; 0 and 32768 would both come
    // back as 9.
    extremes.DayFontSize = 32767;
    QTest::newRow("extremes and awkward names") << extremes;
}

void TestSettingsStore::saveThenLoadKeepsEveryValue()
{
    QFETCH(Settings, saved);

    const TestWorld home;
    QVERIFY(home.isValid());
    QVERIFY(SettingsStore::SaveSettings(saved));
    // Shows that the save went to this world's file and not to some other place, where the load
    // could still have found it.
    QVERIFY(QFile::exists(home.settingsFile()));

    // Comic Sans MS is listed here, so a lost DayFontName would come back as that font. With it
    // absent, the default would equal the MinchoFont saved in the first row and hide the loss.
    const Settings loaded = SettingsStore::LoadSettings(Environment{true, {ComicFont}});
    // Compares through fields() and not with the == of Settings, so the check doesn't depend on
    // which members that operator covers.
    for (const auto &[name, value] : fields())
        QCOMPARE(value(loaded), value(saved));
}

// The round trip can't see a mistake made the same way in both directions, such as a wrong key
// name or number format. Here the file's text is compared directly.
void TestSettingsStore::savedFileShowsRegistryTexts()
{
    const TestWorld home;
    QVERIFY(home.isValid());
    Settings settings;
    // Only three fields are set. The other lines show what a fresh Settings holds, written out in
    // full even where the value is a default.
    settings.Left = -120;
    settings.Top = 2400;
    settings.MonthIcon = false;
    QVERIFY(SettingsStore::SaveSettings(settings));

    QFile file(home.settingsFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // Both lists are sorted, so the order of keys in the file doesn't matter. The comparison still
    // fails on a line that is absent, extra or repeated.
    lines.sort();

    QStringList expected{
        "[General]",
        "Left=-120",
        "Top=2400",
        "Transparency=False",
        "CalendarBox=False",
        "MonthIcon=False",
        "ShowTitle=True",
        "BottomView=False",
        "CursorColor=13172580",
        "CalendarBackColor=-2147483647",
        "BoxColor=-2147483643",
        "FontName=ＭＳ 明朝",
        "FontSize=9",
        "FontItalic=False",
        "FontBold=False",
        "DayFontName=ＭＳ 明朝",
        "DayFontSize=9",
        "DayFontItalic=False",
        "DayFontBold=True",
        "SaturdayColor=16750080",
        "SundayColor=255",
        "WeekdaysColor=16777215",
        "YearColor=16777215",
        "ShadowColor=4605510",
        "NationalHolidays=False",
        "Autostart=False",
    };
    expected.sort();
    QCOMPARE(lines, expected);
}

// Each row puts an item of the wrong kind in the way. Unlike taking away write permission, this
// also stops a process that runs as root.
void TestSettingsStore::unwritableStoreReportsFailure_data()
{
    QTest::addColumn<QString>("blocker"); // a regular file where a folder must go
    QTest::addColumn<QString>("configHome");

    QTest::newRow("config folder is a file") << "config"
                                             << "config";
    // The config folder itself is fine here, so the save fails one level further down than in the
    // row above.
    QTest::newRow("maker folder is a file") << "config/Sorano"
                                            << "config";
    // An empty blocker means that no file is placed: the store's own path is made a folder
    // instead, so the folders above it exist and only the last step can fail.
    QTest::newRow("store file is a folder") << ""
                                            << "config";
}

void TestSettingsStore::unwritableStoreReportsFailure()
{
    QFETCH(QString, blocker);
    QFETCH(QString, configHome);

    TestWorld home;
    QVERIFY(home.isValid());
    // Beside the world's own folders, which are fine.
    const QDir scratch(home.folder() + QStringLiteral("/broken"));
    QVERIFY(scratch.mkpath(QStringLiteral(".")));
    if (blocker.isEmpty()) {
        QVERIFY(scratch.mkpath(configHome + "/Sorano/Kumomado.conf"));
    } else {
        // Makes the folders above the blocker but not the blocker itself. For config/Sorano that
        // is config; for config it is the scratch folder, which exists already, and mkpath()
        // accepts that.
        QVERIFY(scratch.mkpath(QFileInfo(scratch.filePath(blocker)).path()));
        QFile file(scratch.filePath(blocker));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Done once the obstacle is in place. The load and the save below name no store, so they work
    // on the one under this folder.
    home.useConfigHome(scratch.filePath(configHome));

    // A start with such a store comes up with the defaults.
    QCOMPARE(SettingsStore::LoadSettings(X11), Settings());

    // Saves values that differ from the defaults, so there is something new to write. The failure
    // has to come back as false, since the caller has no other sign of it here.
    QVERIFY(!SettingsStore::SaveSettings(everyValueChanged()));
}

// Starts without a GUI application, so the tests need no display, and font names come from the
// Environment values and not from installed fonts.
QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settings_store.moc"
