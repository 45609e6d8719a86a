// The Debian package as a user meets it, leaving the machine as it was:
// apt resolves every dependency it names (here, and on a machine with
// nothing installed yet), and the program extracted from it into a
// temporary folder starts on the X server, shows the calendar and ends
// cleanly, reading and writing the user's files where an installed one does.
#include "support/SystemFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

struct Run
{
    int status = -1;
    QString out;
};

Run run(const QString &program, const QStringList &arguments, int timeoutMs = 120000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    Run result;
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.status = process.exitCode();
    result.out = QString::fromUtf8(process.readAll());
    return result;
}

// The package the package test left.
QString packagePath()
{
    const QStringList debs = QDir(QStringLiteral(PACKAGE_DIR)).entryList({u"kumomado_*.deb"_s}, QDir::Files);
    return debs.size() == 1 ? QStringLiteral(PACKAGE_DIR "/") + debs.first() : QString();
}

// How dpkg holds the package: its status, or what dpkg-query says of an
// unknown one.
QString dpkgStatus()
{
    return run(u"dpkg-query"_s, {u"-W"_s, u"-f=${Status}"_s, u"kumomado"_s}).out;
}

// The packages apt would unpack, by name.
QStringList unpacked(const QString &simulation)
{
    QStringList names;
    for (const QString &line : simulation.split(u'\n')) {
        if (line.startsWith(u"Inst "_s))
            names << line.section(u' ', 1, 1);
    }
    return names;
}

} // namespace

class TestInstalledPackage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void aptResolvesEveryDependency();
    void aptResolvesThemOnAnEmptyMachine();
    void extractedProgramShowsTheCalendarAndEnds();

private:
    QString m_deb;
    QString m_statusBefore;
};

void TestInstalledPackage::initTestCase()
{
    m_deb = packagePath();
    QVERIFY2(!m_deb.isEmpty(), "no kumomado_*.deb in " PACKAGE_DIR ": the package test makes it");
    m_statusBefore = dpkgStatus();
}

void TestInstalledPackage::aptResolvesEveryDependency()
{
    const Run simulated =
        run(u"apt-get"_s, {u"install"_s, u"--simulate"_s, u"--no-install-recommends"_s, m_deb});
    QVERIFY2(simulated.status == 0, qPrintable(simulated.out));
    QVERIFY2(unpacked(simulated.out).contains(u"kumomado"_s), qPrintable(simulated.out));
    QVERIFY2(!simulated.out.contains(u"unmet dependencies"_s) && !simulated.out.contains(u"Broken"_s),
             qPrintable(simulated.out));
    // A simulation changes nothing.
    QCOMPARE(dpkgStatus(), m_statusBefore);
}

void TestInstalledPackage::aptResolvesThemOnAnEmptyMachine()
{
    // apt reads an empty list of installed packages in place of this
    // machine's: what it would unpack then is all the package needs.
    if (QDir(u"/var/lib/apt/lists"_s).entryList({u"*_Packages*"_s}, QDir::Files).isEmpty())
        QSKIP("apt has no package lists to resolve from (apt-get update has not run)");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString status = folder.filePath(u"status"_s);
    QFile empty(status);
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    const Run simulated = run(u"apt-get"_s, {u"install"_s, u"--simulate"_s, u"--no-install-recommends"_s,
                                             u"-o"_s, u"Dir::State::status="_s + status, m_deb});
    QVERIFY2(simulated.status == 0, qPrintable(simulated.out.right(4000)));
    const QStringList names = unpacked(simulated.out);
    for (const QString &needed : {u"kumomado"_s, u"libqt6widgets6"_s, u"libqt6gui6"_s, u"libqt6core6"_s,
                                  u"libical3"_s, u"libfontconfig1"_s, u"libxcb1"_s})
        QVERIFY2(names.contains(needed), qPrintable(needed + u" is not brought: "_s + names.join(u' ')));
    // Nothing for building it.
    for (const QString &name : names)
        QVERIFY2(!name.endsWith(u"-dev"_s) && name != u"cmake"_s && !name.startsWith(u"g++"_s),
                 qPrintable(name));
    QCOMPARE(dpkgStatus(), m_statusBefore);
}

void TestInstalledPackage::extractedProgramShowsTheCalendarAndEnds()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const Run extracted = run(u"dpkg"_s, {u"-x"_s, m_deb, root.path()});
    QVERIFY2(extracted.status == 0, qPrintable(extracted.out));
    const QString program = root.filePath(u"usr/bin/kumomado"_s);
    QVERIFY(QFileInfo(program).isExecutable());

    const QByteArray builtProgram = qgetenv("KUMOMADO_BINARY");
    qputenv("KUMOMADO_BINARY", program.toLocal8Bit());
    const auto restore = qScopeGuard([&] { qputenv("KUMOMADO_BINARY", builtProgram); });

    SystemFixture fixture(
        {.schedule = QByteArray("\"9999/99/15\",\"給料日\",9,\"\"\r\n"), .settings = PlacedCalendarSettings});
    QVERIFY2(fixture.startCalendarAt(PlacedCalendar), qPrintable(fixture.error()));
    // The program that runs is the packaged one.
    QCOMPARE(QFileInfo(u"/proc/%1/exe"_s.arg(fixture.program().pid())).canonicalFilePath(),
             QFileInfo(program).canonicalFilePath());
    QVERIFY(fixture.program().endWith(SIGTERM));
    // It ended by its own exit path: the settings and Cal.ini written back
    // where the user keeps them.
    QCOMPARE(fixture.world().readSettings().value(u"Left"_s), u"1500"_s);
    QCOMPARE(fixture.world().readScheduleFile(), QByteArray("\"9999/99/15\",\"給料日\",9,\"\"\r\n"));
}

QTEST_GUILESS_MAIN(TestInstalledPackage)
#include "tst_installed_package.moc"
