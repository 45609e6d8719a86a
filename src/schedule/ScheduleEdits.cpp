/*
 * Moves one date's entries between the schedule table and the editor's form. collectEntries fills
 * a DateForm from the table, and saveEntries writes such a form back, with tableText settling the
 * line breaks on the way. saveRefusal uses the same emptiness test as saveEntries, so a form it
 * lets through writes at least one kind. Nothing is cached between calls: each walk reads the
 * table's current end at every step.
 */
#include "schedule/ScheduleEdits.h"

#include "schedule/AlarmText.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ScheduleEdits {

namespace {

EditNotice unreadableAlarm(const ScheduleEntry &entry)
{
    // The message quotes the alarm as stored, so the notice has to be built from the copied entry,
    // before the slot's alarm is emptied.
    return EditNotice{EditNotice::Level::Warning, u"アラーム形式のエラー"_s,
                      entry.dateKey.text() + u"\r\n"_s + u"アラームの形式が誤っています。("_s + entry.alarm +
                          u")\r\n"_s + u"このアラームは無視されます。\r\n"_s +
                          u"もう一度この日のアラームを設定しなおしてください。\r\n\r\n"_s +
                          u"(時刻として読めません:Error 13)"_s};
}

} // namespace

DateForm collectEntries(ScheduleTable &table, const EditedDate &date,
                        const std::function<void(const EditNotice &)> &report)
{
    DateForm form;
    // By index, each entry copied: a report may let events run.
    for (int i = 0; i < table.walkEnd(); ++i) {
        const ScheduleEntry entry = table.at(i);
        const std::optional<EntryKind> kind = date.kindOf(entry);
        if (!kind)
            continue;
        form.texts[indexOf(*kind)] = entry.text;
        form.colors[indexOf(*kind)] = entry.colorNumber;
        // A one-date entry with no alarm leaves the boxes as an earlier entry filled them.
        if (*kind != EntryKind::OneDate || entry.alarm.isEmpty())
            continue;
        if (const std::optional<QTime> time = AlarmText::readTime(entry.alarm)) {
            const AlarmText::BoxTexts boxes = AlarmText::boxTexts(*time);
            form.hourText = boxes.hour;
            form.minuteText = boxes.minute;
            continue;
        }
        if (report)
            report(unreadableAlarm(entry));
        // The end is read again because report may have shortened the table, leaving i past it.
        if (i < table.walkEnd())
            table.setAlarm(i, QString());
    }
    return form;
}

QString tableText(const QString &typed)
{
    QString text;
    text.reserve(typed.size());
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const QChar c = typed.at(i);
        // Without this skip a CR LF pair would give two breaks: "a\r\nb" stays as it is, while
        // "a\r\rb" becomes "a\r\n\r\nb".
        if (c == u'\r' && i + 1 < typed.size() && typed.at(i + 1) == u'\n')
            continue; // the LF that follows writes the break
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            text += u"\r\n"_s;
        else
            text += c;
    }
    return text;
}

std::optional<EditNotice> saveRefusal(const PerKind<QString> &texts)
{
    // Blanks count as text, so a lone space is enough to save.
    if (std::any_of(texts.cbegin(), texts.cend(), [](const QString &text) { return !text.isEmpty(); }))
        return std::nullopt;
    return EditNotice{EditNotice::Level::Information, u"予定編集"_s, u"予定の内容がありません。"_s};
}

void saveEntries(ScheduleTable &table, const EditedDate &date, const DateForm &form)
{
    const QString alarm = AlarmText::compose(form.hourText, form.minuteText);
    for (const EntryKind kind : AllEntryKinds) {
        if (form.texts[indexOf(kind)].isEmpty())
            continue;
        const QString text = tableText(form.texts[indexOf(kind)]);
        const int color = form.colors[indexOf(kind)];
        bool updated = false;
        for (int i = 0; i < table.walkEnd() && !updated; ++i) {
            if (!date.matches(table.at(i), kind))
                continue;
            table.setTextAndColor(i, text, color);
            if (kind == EntryKind::OneDate)
                table.setAlarm(i, alarm);
            updated = true;
        }
        if (!updated)
            table.append(date.newEntry(kind, text, color, alarm));
    }
}

int deleteEntries(ScheduleTable &table, const EditedDate &date, EntryKind kind)
{
    int deleted = 0;
    // The index moves on after a removal too, which relies on remove leaving later entries in
    // their slots.
    for (int i = 0; i < table.walkEnd(); ++i) {
        if (date.matches(table.at(i), kind)) {
            table.remove(i);
            ++deleted;
        }
    }
    return deleted;
}

void clearAlarm(ScheduleTable &table, const EditedDate &date)
{
    for (int i = 0; i < table.walkEnd(); ++i) {
        if (date.isKeyOf(table.at(i)))
            table.setAlarm(i, QString());
    }
}

} // namespace ScheduleEdits
