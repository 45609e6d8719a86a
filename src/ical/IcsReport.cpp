/*
 * Builds the Japanese texts told to the user from the results of an import or an export. The two
 * summaries turn counts into sentences, leaving out those that are zero except the main one;
 * omissions lists the single items, calling listOf once for each kind. The results are only read,
 * and nothing is kept between calls.
 */
#include "ical/IcsReport.h"

using namespace Qt::StringLiterals;

namespace IcsReport {

namespace {

using Kind = IcsImport::Omission::Kind;

QStringList listOf(const IcsImport::Result &result, Kind kind, const QString &heading, int maxLines)
{
    const qsizetype count = result.count(kind);
    if (count == 0)
        return {};
    QStringList lines{heading.arg(count)};
    const qsizetype shown = maxLines > 0 ? qMin<qsizetype>(maxLines, count) : count;
    for (const IcsImport::Omission &o : result.omissions) {
        if (o.kind != kind)
            continue;
        // The heading is the first of the lines, hence the minus one. With 5 omissions of this
        // kind and maxLines 3, three are listed and the closing line tells of 2 more.
        if (lines.size() - 1 >= shown)
            break;
        lines << u"・%1: %2"_s.arg(o.what, o.why);
    }
    if (shown < count)
        lines << u"ほか %1 件"_s.arg(count - shown);
    return lines;
}

} // namespace

QString importSummary(const IcsImport::Result &result)
{
    QString text = u"予定 %1 件を取り込みました。"_s.arg(result.added);
    if (result.alreadyPresent > 0)
        text += u"既にある %1 件は加えませんでした。"_s.arg(result.alreadyPresent);
    if (result.readAsShiftJis)
        text += u"ファイルは UTF-8 でないため、Shift_JIS として読みました。"_s;
    const qsizetype notTaken = result.count(Kind::NotTaken);
    const qsizetype losses = result.count(Kind::PartialLoss);
    if (notTaken > 0)
        text += u"取り込まなかったもの %1 件。"_s.arg(notTaken);
    if (losses > 0)
        text += u"取り込んだ予定から落としたもの %1 件。"_s.arg(losses);
    return text;
}

QString omissions(const IcsImport::Result &result, int maxLines)
{
    QStringList lines = listOf(result, Kind::NotTaken, u"取り込まなかったもの %1 件:"_s, maxLines);
    const QStringList losses =
        listOf(result, Kind::PartialLoss, u"取り込んだ予定から落としたもの %1 件:"_s, maxLines);
    // The blank line only parts two lists; one list alone gets none.
    if (!lines.isEmpty() && !losses.isEmpty())
        lines << QString();
    lines << losses;
    return lines.join(u'\n');
}

QString exportSummary(const IcsExport::Result &result)
{
    // Unplaced entries are in the file too: 4 events and 1 unplaced entry are told as 5.
    QString text = u"予定 %1 件を書き出しました。"_s.arg(result.events + result.unplaced);
    if (result.unplaced > 0)
        text +=
            u"どの日にも当たらない %1 件は、Kumomado で読み戻すためだけに残しました。"_s.arg(result.unplaced);
    if (result.alarmsNotTimes > 0)
        text += u"時刻でないアラーム %1 件は書き出していません。"_s.arg(result.alarmsNotTimes);
    return text;
}

} // namespace IcsReport
