/*
 * Runs the import and export started from two menu actions. Each asks for a path, does its work
 * under a wait cursor and reports the outcome in a message box. Import changes the shared table in
 * place, so the calendar and the list have to be brought up to date afterwards; export only reads
 * the table.
 */
#include "monthlist/IcsFileCommands.h"

#include "app/AppState.h"
#include "app/CalendarControl.h"
#include "ical/IcsExport.h"
#include "ical/IcsFile.h"
#include "ical/IcsImport.h"
#include "ical/IcsReport.h"
#include "monthlist/ListFrm.h"
#include "platform/Clock.h"
#include "platform/FileChooser.h"
#include "platform/MessageBox.h"
#include "platform/WaitCursor.h"

#include <QAction>

using namespace Qt::StringLiterals;

namespace {

const QString ImportTitle = u"iCalendarの取り込み"_s;
const QString ExportTitle = u"iCalendarへの書き出し"_s;
const QString Filter = u"iCalendar (*.ics *.ical *.ifb *.icalendar);;すべてのファイル (*)"_s;
// A message box lists no more of what could not be taken over; the count
// tells the rest.
constexpr int MaxListedOmissions = 20;

} // namespace

// The form becomes the QObject parent and deletes this object. The other references are kept, not
// owned, and must stay alive as long as it does.
IcsFileCommands::IcsFileCommands(ListFrm &form, AppState &state, CalendarControl &calendar,
                                 MessageBox &messages, FileChooser &files, const Clock &clock)
    : QObject(&form), m_form(form), m_state(state), m_calendar(calendar), m_messages(messages),
      m_files(files), m_clock(clock)
{
    connect(m_form.action(u"MNU_F_I"_s), &QAction::triggered, this, &IcsFileCommands::importFile);
    connect(m_form.action(u"MNU_F_E"_s), &QAction::triggered, this, &IcsFileCommands::exportFile);
}

void IcsFileCommands::importFile()
{
    const QString path = m_files.openFile(&m_form, ImportTitle, Filter);
    // An empty path means that no file was chosen, and the command ends without a message.
    if (path.isEmpty())
        return;
    IcsImport::Result result;
    {
        // The inner block ends the wait cursor before a message box opens.
        WaitCursor wait;
        const IcsFile::ReadResult read = IcsFile::read(path);
        if (!read.ok) {
            result.error = read.error;
        } else {
            result = IcsImport::importInto(m_state.table, read.bytes);
            // The path is put before an import error only; a read error is shown as it came.
            if (!result.ok)
                result.error = path + u"\r\n"_s + result.error;
        }
        // When nothing was added, the table is not marked as edited and nothing is redrawn.
        // Otherwise the list is refilled before its row is selected again, as the selection needs
        // the new rows.
        if (result.added > 0) {
            m_state.noteTableEdited();
            m_calendar.DrawCalendarMonth(m_state.DisplayedMonth);
            m_form.refill();
            m_form.reselectRow();
        }
    }
    if (!result.ok) {
        m_messages.show(&m_form, MessageBox::Icon::Warning, ImportTitle,
                        result.error + u"\r\n予定は変えていません。"_s);
        return;
    }
    QString text = IcsReport::importSummary(result);
    const QString omissions = IcsReport::omissions(result, MaxListedOmissions);
    if (!omissions.isEmpty())
        text += u"\r\n\r\n"_s + omissions;
    // Breaks are first reduced to LF and then widened, so that lone LFs become CR LF and existing
    // pairs do not turn into CR CR LF.
    text.replace(u"\r\n"_s, u"\n"_s).replace(u"\n"_s, u"\r\n"_s);
    m_messages.show(&m_form, omissions.isEmpty() ? MessageBox::Icon::Information : MessageBox::Icon::Warning,
                    ImportTitle, text);
}

void IcsFileCommands::exportFile()
{
    const QString path = m_files.saveFile(&m_form, ExportTitle, u"Kumomado.ics"_s, Filter);
    if (path.isEmpty())
        return;
    QString error;
    IcsExport::Result result;
    {
        WaitCursor wait;
        result = IcsExport::exportTable(m_state.table, m_clock.now());
        error = IcsFile::write(path, result.bytes);
    }
    // An empty error means that the file was written; only then is the export summary shown.
    if (!error.isEmpty()) {
        m_messages.show(&m_form, MessageBox::Icon::Warning, ExportTitle, error);
        return;
    }
    m_messages.show(&m_form, MessageBox::Icon::Information, ExportTitle,
                    IcsReport::exportSummary(result) + u"\r\n"_s + path);
}
