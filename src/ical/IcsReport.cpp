#include "ical/IcsReport.h"

using namespace Qt::StringLiterals;

namespace IcsReport {

QString importSummary(const IcsImport::Result &result)
{
    QString text = u"予定 %1 件を取り込みました。"_s.arg(result.added);
    if (result.alreadyPresent > 0)
        text += u"既にある %1 件は加えませんでした。"_s.arg(result.alreadyPresent);
    return text;
}

QString omissions(const IcsImport::Result &result, int maxLines)
{
    const qsizetype count = result.omissions.size();
    if (count == 0)
        return {};
    QStringList lines{u"Kumomado の予定として表せなかったもの %1 件:"_s.arg(count)};
    const qsizetype shown = maxLines > 0 ? qMin<qsizetype>(maxLines, count) : count;
    for (qsizetype i = 0; i < shown; ++i)
        lines << u"・%1: %2"_s.arg(result.omissions[i].what, result.omissions[i].why);
    if (shown < count)
        lines << u"ほか %1 件"_s.arg(count - shown);
    return lines.join(u'\n');
}

QString exportSummary(const IcsExport::Result &result)
{
    QString text = u"予定 %1 件を書き出しました。"_s.arg(result.events + result.unplaced);
    if (result.unplaced > 0)
        text +=
            u"どの日にも当たらない %1 件は、Kumomado で読み戻すためだけに残しました。"_s.arg(result.unplaced);
    return text;
}

} // namespace IcsReport
