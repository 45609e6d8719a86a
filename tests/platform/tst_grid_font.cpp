// The grid's fonts: names read back as given, and a name no installed font
// bears shown with one face of a stand-in, its bold drawn from it.

#include "platform/FontCatalog.h"
#include "platform/GridFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

using namespace Qt::StringLiterals;

class TestGridFont : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void missingNameKeepsOneFace();
    void installedNameKeepsItsBold();
    void changedFamilyTakesItsOwnFaces();
};

namespace {

// An installed family with a bold face of its own, if there is one.
QString familyWithBold()
{
    for (const QString &family : QFontDatabase::families()) {
        if (QFontDatabase::styles(family).contains(u"Bold"_s) && QFontDatabase::isScalable(family))
            return family;
    }
    return {};
}

QString faceFile(const QFont &font)
{
    return QFontInfo(font).family() + u'|' + QFontInfo(font).styleName();
}

} // namespace

void TestGridFont::missingNameKeepsOneFace()
{
    const QString name = u"ＭＳ 明朝"_s;
    QVERIFY(!FontCatalog::isInstalled(name));
    const QFont regular = GridFont::make(name, 9, false, false);
    const QFont bold = GridFont::make(name, 9, true, false);
    // Read back as named, so the settings keep the name.
    QCOMPARE(regular.family(), name);
    QCOMPARE(bold.family(), name);
    QVERIFY(bold.bold() && !regular.bold());
    // The same face shows both.
    QCOMPARE(faceFile(bold), faceFile(regular));
    QVERIFY(QFontInfo(bold).bold());
}

void TestGridFont::installedNameKeepsItsBold()
{
    const QString family = familyWithBold();
    if (family.isEmpty())
        QSKIP("no installed family has a bold face");
    QVERIFY(FontCatalog::isInstalled(family.toUpper()));
    const QFont bold = GridFont::make(family, 9, true, false);
    QCOMPARE(bold.family(), family);
    QCOMPARE(QFontInfo(bold).styleName(), u"Bold"_s);
}

void TestGridFont::changedFamilyTakesItsOwnFaces()
{
    const QString family = familyWithBold();
    if (family.isEmpty())
        QSKIP("no installed family has a bold face");
    const QFont missing = GridFont::make(u"No Such Font 7c1e"_s, 11, true, true);
    const QFont changed = GridFont::withFamily(missing, family);
    QCOMPARE(changed.family(), family);
    QCOMPARE(changed.pointSize(), 11);
    QVERIFY(changed.bold() && changed.italic());
    // Its own bold italic face, not the stand-in's one face.
    QCOMPARE(faceFile(changed), faceFile(GridFont::make(family, 11, true, true)));
}

QTEST_MAIN(TestGridFont)
#include "tst_grid_font.moc"
