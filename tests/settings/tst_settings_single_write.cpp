#include "settings/SettingsStore.h"
#include "support/TestWorld.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

#include <sys/inotify.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// The exit writes all 25 values and replaces Kumomado.conf once: a kill in
// the middle leaves the old file or the new one, never a part of the values.
class TestSettingsSingleWrite : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneReplacementForAllValues();
};

namespace {

// How many times the file was replaced by a rename onto it while fn ran (a
// write in place would count none, and fail the check as well).
template <typename Fn> int timesReplaced(const QString &file, Fn fn)
{
    const int fd = inotify_init1(IN_NONBLOCK);
    if (fd < 0)
        return -1;
    const QFileInfo info(file);
    inotify_add_watch(fd, QFile::encodeName(info.absolutePath()).constData(), IN_MOVED_TO);
    fn();
    int moved = 0;
    alignas(inotify_event) char buffer[8192];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            if (event->len > 0 && QFile::decodeName(event->name) == info.fileName())
                ++moved;
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    close(fd);
    return moved;
}

} // namespace

void TestSettingsSingleWrite::oneReplacementForAllValues()
{
    TestWorld world;
    const QString folder = QFileInfo(world.settingsFile()).absolutePath();
    QVERIFY(QDir().mkpath(folder));
    Settings settings =
        SettingsStore::LoadSettings(SettingsStore::Environment{true, {u"Noto Serif CJK JP"_s}});
    QVERIFY(SettingsStore::SaveSettings(settings));

    settings.Left = 1234;
    bool saved = false;
    const int writes =
        timesReplaced(world.settingsFile(), [&] { saved = SettingsStore::SaveSettings(settings); });
    QVERIFY(saved);
    QCOMPARE(writes, 1);
    QSettings store(world.settingsFile(), QSettings::IniFormat);
    QCOMPARE(store.allKeys().size(), 25);
}

QTEST_GUILESS_MAIN(TestSettingsSingleWrite)
#include "tst_settings_single_write.moc"
