// Feeds arbitrary bytes as Kumomado.conf to the settings store: loading never
// fails, and what a load gives survives a save and a load unchanged, with the
// second save writing the same file.

#include "settings/SettingsStore.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

void fail(const char *what)
{
    // abort() is what makes the fuzzer count a broken property as a crash and keep the input.
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Fixed, so that what a load gives depends on the input and not on the machine it runs on.
const SettingsStore::Environment environment{true, {QStringLiteral("Noto Serif CJK JP")}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // One directory serves all runs of the process; its three files are replaced for each input.
    static QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("input.conf"));
    const QString once = dir.filePath(QStringLiteral("once.conf"));
    const QString twice = dir.filePath(QStringLiteral("twice.conf"));
    {
        // The block closes the file, so the bytes are on disk before QSettings reads them.
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    // QSettings keeps keys it finds in an existing file, so those of the previous input would mix
    // with this one's.
    QFile::remove(once);
    QFile::remove(twice);

    const QSettings inputStore(input, QSettings::IniFormat);
    const Settings loaded = SettingsStore::LoadSettings(inputStore, environment);

    {
        // Leaving the block destroys the store, which writes out what is pending before the file
        // is read again.
        QSettings store(once, QSettings::IniFormat);
        if (!SettingsStore::SaveSettings(store, loaded))
            fail("save failed");
    }
    const QSettings onceStore(once, QSettings::IniFormat);
    const Settings reloaded = SettingsStore::LoadSettings(onceStore, environment);
    if (!(reloaded == loaded))
        fail("load(save(load(x))) != load(x)");
    {
        QSettings store(twice, QSettings::IniFormat);
        if (!SettingsStore::SaveSettings(store, reloaded))
            fail("second save failed");
    }
    // Compared as bytes, so the order and form of the keys must be stable too.
    if (readAll(once) != readAll(twice))
        fail("save(load(save(load(x)))) != save(load(x))");
    return 0;
}
