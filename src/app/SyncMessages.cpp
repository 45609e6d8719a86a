/*
 * Turns a sync report into the text shown to the user; SyncService asks failure() first and goes
 * on to notice() only when that is empty.
 */
#include "app/SyncMessages.h"

#include "caldav/SyncSetup.h"

#include <QStringList>

namespace SyncMessages {

namespace {

// A long list is cut, the count of the rest said.
QString names(const QStringList &list)
{
    constexpr int Shown = 5;
    QString text = list.mid(0, Shown).join(QStringLiteral("、"));
    // Seven names give the first five and " ほか2件"; five or fewer get no suffix.
    if (list.size() > Shown)
        text += QStringLiteral(" ほか%1件").arg(list.size() - Shown);
    return text;
}

} // namespace

QString failure(const CalDavSync::Report &report)
{
    if (report.ok)
        return {};
    // Comes before the general message because the user has to check the certificate; this text
    // promises no retry.
    if (!report.untrustedCertificate.isEmpty())
        return QStringLiteral("サーバーの証明書を確認できないため同期しませんでした。\n"
                              "SHA-256: %1\n「同期の設定」の「接続を確認」で確かめてください。")
            .arg(SyncSetupStore::fingerprintText(report.untrustedCertificate));
    return QStringLiteral("同期できませんでした: %1\n次の同期で再び試します。")
        .arg(report.error.isEmpty() ? QStringLiteral("不明なエラー") : report.error);
}

QString notice(const CalDavSync::Report &report)
{
    // One line for each kind that has events; with none, the join gives the empty string.
    QStringList lines;
    if (!report.conflicts.isEmpty())
        lines << QStringLiteral(
                     "両方で変更された予定 (サーバーの内容を残し、こちらの変更は別の予定にしました): %1")
                     .arg(names(report.conflicts));
    if (!report.broughtBack.isEmpty())
        lines << QStringLiteral("サーバーで変更されたため戻した予定: %1").arg(names(report.broughtBack));
    if (!report.untouched.isEmpty())
        lines << QStringLiteral("この暦に入らないためサーバーに残した予定: %1").arg(names(report.untouched));
    return lines.join(u'\n');
}

} // namespace SyncMessages
