// The options dialog's start-at-login switch: its place below "祝日を表示",
// the autostart entry an apply writes and removes, the switch following an
// entry removed or written by hand while the dialog was away, and a failure
// told rather than shown as done.
#include "OptionWorld.h"

#include "support/TestWorld.h"

#include "platform/Units.h"

using namespace Qt::StringLiterals;

namespace {

QString entryPath(const TestWorld &home)
{
    return home.configHome() + u"/autostart/kumomado.desktop"_s;
}

QCheckBox *autostartBox(const OptionWorld &world)
{
    return world.c().autostart;
}

bool writeByHand(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write("[Desktop Entry]\nType=Application\nName=K\nExec=k\n") > 0;
}

} // namespace

class TestOptionAutostart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void seventhSwitchBelowCheck6_data();
    void seventhSwitchBelowCheck6();
    void applyWritesAndRemovesTheEntry();
    void cancelLeavesTheEntryAlone();
    void followsTheFileWhileAway();
    void failureIsTold();
};

void TestOptionAutostart::seventhSwitchBelowCheck6_data()
{
    QTest::addColumn<bool>("entryThere");
    QTest::addColumn<bool>("stored"); // the setting, which the file's presence overrides
    QTest::newRow("no entry") << false << false;
    QTest::newRow("no entry, stored on") << false << true;
    QTest::newRow("entry there") << true << false;
}

void TestOptionAutostart::seventhSwitchBelowCheck6()
{
    QFETCH(bool, entryThere);
    QFETCH(bool, stored);
    TestWorld home;
    if (entryThere)
        QVERIFY(writeByHand(entryPath(home)));
    OptionWorld world;
    world.state.settings.Autostart = stored;
    OptionFrm *form = world.open();
    QCheckBox *box = autostartBox(world);
    QVERIFY(box);
    QCOMPARE(box->objectName(), u"Check7"_s);
    QCOMPARE(box->text(), u"ログイン時に起動"_s);
    QCOMPARE(box->parentWidget(), world.c().panels[0]);
    QCOMPARE(box->pos(), QPoint(Units::toPixels(120), Units::toPixels(2160)));
    QVERIFY(box->y() > world.c().holidays->geometry().bottom());
    // The sixth switch keeps its place.
    QCOMPARE(world.c().holidays->pos(), QPoint(Units::toPixels(120), Units::toPixels(1800)));
    QVERIFY(box->isVisibleTo(form));
    QCOMPARE(box->isChecked(), entryThere);
    // Loading does not count as a change.
    world.applyNow();
    QCOMPARE(QFileInfo::exists(entryPath(home)), entryThere);
    QCOMPARE(world.state.settings.Autostart, entryThere);
}

void TestOptionAutostart::applyWritesAndRemovesTheEntry()
{
    TestWorld home;
    OptionWorld world;
    world.environment.program = u"/opt/雲 窓/bin/kumomado"_s;
    world.open();
    world.applyNow();
    QVERIFY(!world.update()->isEnabled());

    world.click(autostartBox(world));
    QVERIFY(world.update()->isEnabled());
    QVERIFY(!QFileInfo::exists(entryPath(home))); // only an apply writes it
    world.applyNow();
    QFile entry(entryPath(home));
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(entry.readAll()).split(u'\n');
    QVERIFY2(lines.contains(u"Exec=\"/opt/雲 窓/bin/kumomado\""_s), qPrintable(lines.join(u'|')));
    QVERIFY(lines.contains(u"Terminal=false"_s));
    QVERIFY(world.state.settings.Autostart);
    QVERIFY(world.messages.shown().isEmpty());

    world.click(autostartBox(world));
    world.click(world.ok());
    QVERIFY(!QFileInfo::exists(entryPath(home)));
    QVERIFY(!world.state.settings.Autostart);
}

void TestOptionAutostart::cancelLeavesTheEntryAlone()
{
    TestWorld home;
    OptionWorld world;
    world.open();
    world.click(autostartBox(world));
    world.click(world.cancel());
    QVERIFY(!QFileInfo::exists(entryPath(home)));
    QVERIFY(!world.state.settings.Autostart);
    // Shown again as it was left, but for the switch, which tells the file.
    world.open();
    QVERIFY(!autostartBox(world)->isChecked());
}

void TestOptionAutostart::followsTheFileWhileAway()
{
    TestWorld home;
    OptionWorld world;
    world.open();
    world.click(autostartBox(world));
    world.click(world.ok());
    QVERIFY(QFileInfo::exists(entryPath(home)));

    // Removed by hand while the form was hidden.
    QVERIFY(QFile::remove(entryPath(home)));
    OptionFrm *kept = world.open();
    QVERIFY(!autostartBox(world)->isChecked());
    world.click(world.ok());
    QVERIFY(!world.state.settings.Autostart);
    QVERIFY(!QFileInfo::exists(entryPath(home)));

    // Written by hand (or by another copy): shown on, and left as it is.
    QVERIFY(writeByHand(entryPath(home)));
    QCOMPARE(world.open(), kept);
    QVERIFY(autostartBox(world)->isChecked());
    world.click(world.ok());
    QVERIFY(world.state.settings.Autostart);
    QFile entry(entryPath(home));
    QVERIFY(entry.open(QIODevice::ReadOnly));
    QVERIFY(entry.readAll().contains("Exec=k\n"));
    entry.close();

    // The close box unloads the form; the next one reads the file afresh.
    QVERIFY(QFile::remove(entryPath(home)));
    world.open()->close();
    QVERIFY(world.waitUntilUnloaded());
    QVERIFY(!world.open()->controls().autostart->isChecked());
}

void TestOptionAutostart::failureIsTold()
{
    TestWorld home;
    // A regular file where the autostart folder must go.
    QFile blocker(home.configHome() + u"/autostart"_s);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    OptionWorld world;
    OptionFrm *form = world.open();
    world.click(autostartBox(world));
    world.applyNow();

    QCOMPARE(world.messages.shown().size(), 1);
    const ScriptedMessageBox::Shown &told = world.messages.shown().first();
    QCOMPARE(told.icon, MessageBox::Icon::Warning);
    QCOMPARE(told.title, u"オプション設定"_s);
    QVERIFY2(told.text.startsWith(u"ログイン時に起動するようにできませんでした。"_s), qPrintable(told.text));
    QVERIFY2(told.text.contains(home.configHome() + u"/autostart"_s), qPrintable(told.text));
    QVERIFY(!autostartBox(world)->isChecked());
    QVERIFY(!world.state.settings.Autostart);
    QVERIFY(form->isVisible());
}

QTEST_MAIN(TestOptionAutostart)
#include "tst_option_autostart.moc"
