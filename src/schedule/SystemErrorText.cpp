/*
 * Turns an errno value into one line for the user. A fixed Japanese phrase is tried first, then
 * the C++ library's message for the generic category, and the error's symbolic name or its bare
 * number is put after it.
 */
#include "schedule/SystemErrorText.h"

#include <cerrno>
#include <cstring>
#include <system_error>

using namespace Qt::StringLiterals;

namespace {

QString ownWords(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
        return u"ディスクがいっぱいです"_s;
    case EDQUOT:
        return u"ディスクの使用量の上限に達しました"_s;
    case EFBIG:
        return u"ファイルが大きすぎます"_s;
    case EROFS:
        return u"読み取り専用のディスクです"_s;
    case EACCES:
        return u"アクセスが許可されていません"_s;
    case EPERM:
        return u"操作が許可されていません"_s;
    case ENOENT:
        return u"ファイルまたはフォルダがありません"_s;
    case ENOTDIR:
        return u"途中にフォルダではないものがあります"_s;
    case EISDIR:
        return u"フォルダです"_s;
    case EEXIST:
        return u"同じ名前のものが既にあります"_s;
    case ENOTEMPTY:
        return u"フォルダが空ではありません"_s;
    case ENAMETOOLONG:
        return u"名前が長すぎます"_s;
    case ELOOP:
        return u"シンボリックリンクが多すぎます"_s;
    case EIO:
        return u"入出力エラーです"_s;
    case EMFILE:
    case ENFILE:
        return u"開いているファイルが多すぎます"_s;
    case ENOMEM:
        return u"メモリが足りません"_s;
    case EBUSY:
    case ETXTBSY:
        return u"使用中です"_s;
    case EXDEV:
        return u"別のディスクへは移せません"_s;
    // Empty is the signal for systemErrorText to ask the library, so a case above must not return
    // an empty phrase.
    default:
        return {};
    }
}

} // namespace

QString systemErrorText(int errorNumber)
{
    QString words = ownWords(errorNumber);
    if (words.isEmpty())
        words = QString::fromStdString(std::generic_category().message(errorNumber));
    // This GNU extension gives null for a number it has no name for; 9999 then ends in "（エラー番号
    // 9999）".
    const char *name = ::strerrorname_np(errorNumber);
    if (!name)
        return u"%1（エラー番号 %2）"_s.arg(words).arg(errorNumber);
    return u"%1（%2）"_s.arg(words, QString::fromLatin1(name));
}
