#include "options/OptionApply.h"

#include "app/AppState.h"
#include "app/CalendarControl.h"
#include "app/MonthListControl.h"
#include "platform/SystemColors.h"
#include "schedule/Rounding.h"

namespace OptionApply {

namespace {

using FontGroup = CalendarAppearance::FontGroup;

// Sets each property of a group's font that the calendar does not show yet.
void applyFont(CalendarAppearance &appearance, FontGroup group, const QString &family, int pointSize,
               bool italic, bool bold)
{
    const CalendarAppearance::LabelFont shown = appearance.font(group);
    if (shown.family != family)
        appearance.setFontFamily(group, family);
    if (shown.pointSize != pointSize)
        appearance.setFontSize(group, pointSize);
    if (shown.italic != italic)
        appearance.setFontItalic(group, italic);
    if (shown.bold != bold)
        appearance.setFontBold(group, bold);
}

} // namespace

void apply(const PendingOptions &options, AppState &state, CalendarControl &calendar,
           CalendarAppearance &appearance, MonthListControl *list)
{
    Settings &s = state.settings;
    // Stored first, so that a redraw for the colours shows the days off too.
    const bool holidaysChanged = s.NationalHolidays != options.nationalHolidays;
    s.NationalHolidays = options.nationalHolidays;
    s.CalendarBackColor = options.desktopBackground ? SystemColors::Desktop : options.backgroundColor;

    // The frame's switch is stored before the background is replaced: the
    // desktop copy draws the frame by it.
    s.CalendarBox = options.calendarBox;

    if (options.colorsChanged) {
        appearance.setBackgroundColor(s.CalendarBackColor);
        s.WeekdaysColor = options.colors[0];
        s.SaturdayColor = options.colors[1];
        s.SundayColor = options.colors[2];
        s.YearColor = options.colors[3];
        s.ShadowColor = options.colors[4];
        s.CursorColor = options.colors[5];
        s.BoxColor = options.boxColor;
        calendar.DrawCalendarMonth(state.DisplayedMonth);
        appearance.setTitleColor(s.YearColor);
        appearance.setShadowColor(s.ShadowColor);
    } else if (holidaysChanged) {
        calendar.DrawCalendarMonth(state.DisplayedMonth);
    }
    if (holidaysChanged && state.ListOpen && list) {
        // As after an edit: listed again, the highlighted day kept.
        list->FillMonthList();
        const int row = state.ListSelectedRow;
        state.ListSelectedRow = 0;
        list->SelectListRow(row);
    }

    if (options.transparency) {
        s.Transparency = true;
        appearance.copyDesktop();
    } else {
        s.Transparency = false;
        appearance.setBackgroundColor(s.CalendarBackColor);
    }

    if (s.CalendarBox)
        appearance.drawFrame();
    // Drawing the frame paints over today's mark: it is drawn again, so that
    // today is not left unmarked until the next draw.
    appearance.drawTodayMark();

    s.MonthIcon = options.monthIcon;
    appearance.showMonthIcons(s.MonthIcon);

    s.ShowTitle = options.showTitle;
    s.BottomView = options.bottomView;

    s.FontName = options.titleFont.family;
    s.FontSize = int(Rounding::halfToEven(options.titleFont.pointSize));
    s.FontItalic = options.titleFont.italic;
    s.FontBold = options.titleFont.bold;
    s.DayFontName = options.dayFont.family;
    s.DayFontSize = int(Rounding::halfToEven(options.dayFont.pointSize));
    s.DayFontItalic = options.dayFont.italic;
    s.DayFontBold = options.dayFont.bold;
    applyFont(appearance, FontGroup::TitleAndHeader, s.FontName, s.FontSize, s.FontItalic, s.FontBold);
    applyFont(appearance, FontGroup::Days, s.DayFontName, s.DayFontSize, s.DayFontItalic, s.DayFontBold);
}

} // namespace OptionApply
