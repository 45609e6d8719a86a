#include "platform/AutostartEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace AutostartEntry {

namespace {

// Characters that make a desktop entry's Exec argument need quotes.
const QString Reserved = u" \t\"'\\><~|&;$*?#()`"_s;

bool hasControlCharacter(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.category() == QChar::Other_Control; });
}

} // namespace

QString path()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           u"/autostart/kumomado.desktop"_s;
}

bool exists()
{
    return QFileInfo(path()).isFile();
}

QString execValue(const QString &programPath)
{
    QString argument = programPath;
    argument.replace(u'%', u"%%"_s); // a lone % would start a field code
    if (std::any_of(argument.cbegin(), argument.cend(), [](QChar c) { return Reserved.contains(c); })) {
        QString quoted;
        for (QChar c : std::as_const(argument)) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                quoted += u'\\';
            quoted += c;
        }
        argument = u'"' + quoted + u'"';
    }
    // The string value's own escape comes on top of the quoting: each
    // backslash is written twice.
    argument.replace(u'\\', u"\\\\"_s);
    return argument;
}

QString text(const QString &programPath)
{
    if (programPath.isEmpty() || hasControlCharacter(programPath))
        return {};
    // TryExec: once the program is gone (its package removed) the session
    // passes the entry over instead of failing to start it at every login.
    QString tryExec = programPath;
    tryExec.replace(u'\\', u"\\\\"_s);
    return u"[Desktop Entry]\n"
           u"Type=Application\n"
           u"Name=Kumomado\n"
           u"Comment=A month calendar on the desktop\n"
           u"Comment[ja]=デスクトップに置く月めくりカレンダー\n"
           u"TryExec=%2\n"
           u"Exec=%1\n"
           u"Icon=kumomado\n"
           u"Terminal=false\n"
           u"StartupNotify=false\n"_s.arg(execValue(programPath), tryExec);
}

QString write(const QString &programPath)
{
    const QString entry = text(programPath);
    if (entry.isEmpty())
        return u"プログラムの場所 %1 は自動起動の設定に書けません。"_s.arg(programPath.simplified());
    const QString file = path();
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return u"フォルダ %1 を作れません。"_s.arg(QDir::toNativeSeparators(QFileInfo(file).absolutePath()));
    QSaveFile out(file);
    out.setDirectWriteFallback(false);
    const QByteArray bytes = entry.toUtf8();
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        const QString error = out.errorString();
        out.cancelWriting();
        return u"%1 に書き込めません: %2"_s.arg(QDir::toNativeSeparators(file), error);
    }
    return {};
}

QString remove()
{
    const QString file = path();
    QFile entry(file);
    if (!QFileInfo::exists(file) && !QFileInfo(file).isSymLink())
        return {};
    if (!entry.remove())
        return u"%1 を削除できません: %2"_s.arg(QDir::toNativeSeparators(file), entry.errorString());
    return {};
}

} // namespace AutostartEntry
