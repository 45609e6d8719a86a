// The font list as the options dialog shows it: the database's names with
// their foundries become each family once, by its own name.
#include "platform/FontCatalog.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestFontCatalog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void familiesOnce_data();
    void familiesOnce();
};

void TestFontCatalog::familiesOnce_data()
{
    QTest::addColumn<QStringList>("database");
    QTest::addColumn<QStringList>("families");

    // Names without brackets pass through unchanged and in order; comparing the lists checks the
    // order as well.
    QTest::newRow("one foundry each") << QStringList{u"DejaVu Sans"_s, u"Noto Sans CJK JP"_s}
                                      << QStringList{u"DejaVu Sans"_s, u"Noto Sans CJK JP"_s};
    // Both C059 entries shrink to one without brackets, standing where the first stood: four names
    // give three, and Cantarell still comes last.
    QTest::newRow("two foundries, in place of the first")
        << QStringList{u"Bitstream Charter"_s, u"C059 [UKWN]"_s, u"C059 [urw]"_s, u"Cantarell"_s}
        << QStringList{u"Bitstream Charter"_s, u"C059"_s, u"Cantarell"_s};
    // The bare family name is not in this input, so it has to be cut from the bracketed ones.
    QTest::newRow("a foundry with a blank in its name")
        << QStringList{u"Nimbus Sans [UKWN]"_s, u"Nimbus Sans [URW ]"_s, u"Nimbus Sans [urw]"_s}
        << QStringList{u"Nimbus Sans"_s};
    QTest::newRow("one foundry unnamed") << QStringList{u"Z003"_s, u"Z003 [urw]"_s} << QStringList{u"Z003"_s};
    // A bracketed ending alone is not enough to be cut: no other entry is called "Mono" before its
    // bracket, so the name stays whole.
    QTest::newRow("brackets of the name's own")
        << QStringList{u"Mono [Draft]"_s, u"Mono Sans"_s} << QStringList{u"Mono [Draft]"_s, u"Mono Sans"_s};
    QTest::newRow("none") << QStringList{} << QStringList{};
}

void TestFontCatalog::familiesOnce()
{
    QFETCH(QStringList, database);
    QFETCH(QStringList, families);
    QCOMPARE(FontCatalog::familiesOnce(database), families);
}

// The names come in as a plain list, so no application object is needed.
QTEST_APPLESS_MAIN(TestFontCatalog)
#include "tst_font_catalog.moc"
