// The autostart entry on disk: where it goes, the Exec value the desktop
// reads back as the program's path, the entry as the desktop's own checker
// sees it, and the places where it cannot be written or removed.
#include "platform/AutostartEntry.h"

#include "support/TestWorld.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool makeFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("not a folder\n") > 0;
}

// desktop-file-validate's verdict on a file: empty when it finds nothing.
QString validationProblems(const QString &path)
{
    const QString tool = QStandardPaths::findExecutable(u"desktop-file-validate"_s);
    if (tool.isEmpty())
        return u"desktop-file-validate is not installed"_s;
    QProcess process;
    process.start(tool, {path});
    if (!process.waitForFinished(30000))
        return u"desktop-file-validate did not end"_s;
    const QString said = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    if (process.exitCode() != 0 || !said.trimmed().isEmpty())
        return said.isEmpty() ? u"desktop-file-validate failed"_s : said;
    return {};
}

} // namespace

class TestAutostartEntry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void execValue_data();
    void execValue();
    void writtenAndRemoved();
    void refused_data();
    void refused();
};

void TestAutostartEntry::execValue_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("exec"); // as it stands in the file

    QTest::newRow("plain path") << u"/usr/bin/kumomado"_s << u"/usr/bin/kumomado"_s;
    QTest::newRow("space: quoted") << u"/home/a b/kumomado"_s << u"\"/home/a b/kumomado\""_s;
    QTest::newRow("Japanese folder") << u"/home/雲/bin/kumomado"_s << u"/home/雲/bin/kumomado"_s;
    // Inside quotes ", ` and $ take a backslash; that backslash, like any
    // other, is doubled by the string escape on top.
    QTest::newRow("quote, backtick, dollar")
        << u"/opt/a\"b`c$d/kumomado"_s << u"\"/opt/a\\\\\"b\\\\`c\\\\$d/kumomado\""_s;
    QTest::newRow("backslash: four") << u"/opt/a\\b/kumomado"_s << u"\"/opt/a\\\\\\\\b/kumomado\""_s;
    QTest::newRow("percent: doubled, no field code") << u"/opt/100%/kumomado"_s << u"/opt/100%%/kumomado"_s;
    QTest::newRow("semicolon and hash") << u"/opt/a;b#c/kumomado"_s << u"\"/opt/a;b#c/kumomado\""_s;
}

void TestAutostartEntry::execValue()
{
    QFETCH(QString, program);
    QFETCH(QString, exec);
    TestWorld world;
    QCOMPARE(AutostartEntry::execValue(program), exec);
    QCOMPARE(AutostartEntry::write(program), QString());
    const QString written = QString::fromUtf8(readAll(AutostartEntry::path()));
    QVERIFY2(written.split(u'\n').contains(u"Exec="_s + exec), qPrintable(written));
    const QString problems = validationProblems(AutostartEntry::path());
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestAutostartEntry::writtenAndRemoved()
{
    TestWorld world;
    const QString path = world.configHome() + u"/autostart/kumomado.desktop"_s;
    QCOMPARE(AutostartEntry::path(), path);
    QVERIFY(!AutostartEntry::exists());
    QCOMPARE(AutostartEntry::remove(), QString()); // nothing to remove is no failure

    QCOMPARE(AutostartEntry::write(u"/usr/bin/kumomado"_s), QString());
    QVERIFY(AutostartEntry::exists());
    const QStringList lines = QString::fromUtf8(readAll(path)).split(u'\n');
    QCOMPARE(lines.first(), u"[Desktop Entry]"_s);
    for (const QString &line : {u"Type=Application"_s, u"Exec=/usr/bin/kumomado"_s,
                                u"TryExec=/usr/bin/kumomado"_s, u"Terminal=false"_s, u"Icon=kumomado"_s})
        QVERIFY2(lines.contains(line), qPrintable(line));

    QCOMPARE(AutostartEntry::remove(), QString());
    QVERIFY(!AutostartEntry::exists());
    QVERIFY(!QFileInfo::exists(path));
    // The folder stays: other programs' entries live there too.
    QVERIFY(QFileInfo(world.configHome() + u"/autostart"_s).isDir());
}

void TestAutostartEntry::refused_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("blocker"); // a regular file where a folder must go, or a folder at the entry
    QTest::addColumn<QString>("message");

    QTest::newRow("line break in the path")
        << u"/opt/a\nExec=/bin/false/kumomado"_s << QString() << u"自動起動の設定に書けません"_s;
    QTest::newRow("autostart is a file") << u"/usr/bin/kumomado"_s << u"autostart"_s << u"を作れません"_s;
    QTest::newRow("entry is a folder")
        << u"/usr/bin/kumomado"_s << u"autostart/kumomado.desktop/"_s << u"に書き込めません"_s;
}

void TestAutostartEntry::refused()
{
    QFETCH(QString, program);
    QFETCH(QString, blocker);
    QFETCH(QString, message);
    TestWorld world;
    if (blocker.endsWith(u'/'))
        QVERIFY(QDir().mkpath(world.configHome() + u'/' + blocker + u"inside"_s));
    else if (!blocker.isEmpty())
        QVERIFY(makeFile(world.configHome() + u'/' + blocker));
    const QString error = AutostartEntry::write(program);
    QVERIFY2(error.contains(message), qPrintable(error));
    QVERIFY(!AutostartEntry::exists());
    if (blocker.isEmpty())
        QVERIFY(!QFileInfo::exists(world.configHome() + u"/autostart"_s));
}

QTEST_GUILESS_MAIN(TestAutostartEntry)
#include "tst_autostart_entry.moc"
