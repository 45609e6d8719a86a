#include "caldav/EventText.h"

#include "ical/IcsEventReader.h"
#include "ical/IcsExport.h"
#include "ical/IcsImport.h"
#include "schedule/ScheduleTable.h"

#include <QDateTime>
#include <QRegularExpression>

namespace EventText {

QByteArray fromEntry(const ScheduleEntry &entry, const QString &uid)
{
    ScheduleTable one;
    one.resetToEmpty();
    one.append(entry);
    const IcsExport::Result exported = IcsExport::exportTable(one, QDateTime::currentDateTimeUtc());
    if (exported.events != 1)
        return {};
    // The export names events by their content; on the server each event
    // keeps the UID it was made with, whatever its entry becomes. A UID line
    // is short, but a folded one is taken whole with its continuation lines.
    static const QRegularExpression uidLine(QStringLiteral("\r\nUID:[^\r]*(\r\n[ \t][^\r]*)*"));
    QString text = QString::fromUtf8(exported.bytes);
    text.replace(uidLine, QStringLiteral("\r\nUID:") + uid);
    return text.toUtf8();
}

Reading toEntries(const QByteArray &ics)
{
    Reading reading;
    ScheduleTable table;
    table.resetToEmpty();
    const IcsImport::Result imported = IcsImport::importInto(table, ics);
    table.forEachUsed([&](int, const ScheduleEntry &entry) { reading.entries.append(entry); });
    // Named as the import names events: 「text」（first day）.
    if (!reading.entries.isEmpty()) {
        const ScheduleEntry &first = reading.entries.first();
        reading.label = IcsEventReader::labelOf(
            first.text,
            first.everyYear ? QDate() : QDate::fromString(first.dateKey.text(), QStringLiteral("yyyy/M/d")));
    }
    for (const IcsImport::Omission &omission : imported.omissions) {
        if (reading.label.isEmpty())
            reading.label = omission.what;
        if (omission.kind == IcsImport::Omission::Kind::NotTaken && reading.why.isEmpty())
            reading.why = omission.why;
    }
    reading.held = imported.ok && !reading.entries.isEmpty();
    if (!imported.ok)
        reading.why = imported.error;
    return reading;
}

bool sameEntry(const ScheduleEntry &a, const ScheduleEntry &b)
{
    return a.dateKey.text() == b.dateKey.text() && a.weekNumber == b.weekNumber &&
           a.weekdayNumber == b.weekdayNumber && a.everyYear == b.everyYear && a.everyMonth == b.everyMonth &&
           a.text == b.text && a.colorNumber == b.colorNumber && a.alarm == b.alarm &&
           a.keptAsRead == b.keptAsRead;
}

QString sameEntryKey(const ScheduleEntry &e)
{
    // The fields sameEntry compares, each ended by a character no Cal.ini
    // field holds.
    const QChar end(0x1f);
    return e.dateKey.text() + end + QString::number(e.weekNumber) + end + QString::number(e.weekdayNumber) +
           end + QLatin1Char(e.everyYear ? 'y' : '-') + QLatin1Char(e.everyMonth ? 'm' : '-') +
           QLatin1Char(e.keptAsRead ? 'k' : '-') + end + QString::number(e.colorNumber) + end + e.alarm +
           end + e.text;
}

QString uidOf(const QByteArray &ics)
{
    // Folded lines are unfolded first (RFC 5545, 3.1).
    static const QRegularExpression fold(QStringLiteral("\r?\n[ \t]"));
    static const QRegularExpression uidLine(QStringLiteral("^UID(;[^:\r\n]*)?:([^\r\n]*)"),
                                            QRegularExpression::MultilineOption);
    const QString text = QString::fromUtf8(ics).remove(fold);
    const QRegularExpressionMatch match = uidLine.match(text);
    return match.hasMatch() ? match.captured(2).trimmed() : QString();
}

} // namespace EventText
