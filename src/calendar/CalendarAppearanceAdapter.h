#pragma once

#include "app/CalendarAppearance.h"

struct AppState;
class CalendarFrm;
class GridCell;

// The options dialog's changes, carried out on the calendar window through
// its public face: the panel, the grid's cells, the month pictures.
class CalendarAppearanceAdapter : public CalendarAppearance
{
public:
    CalendarAppearanceAdapter(AppState &state, CalendarFrm &calendar);

    void setBackgroundColor(qint32 color) override;
    void copyDesktop() override;
    void drawFrame() override;
    void drawTodayMark() override;
    void setTitleColor(qint32 color) override;
    void setShadowColor(qint32 color) override;
    void showMonthIcons(bool shown) override;
    LabelFont font(FontGroup group) const override;
    void setFontFamily(FontGroup group, const QString &family) override;
    void setFontSize(FontGroup group, int pointSize) override;
    void setFontItalic(FontGroup group, bool italic) override;
    void setFontBold(FontGroup group, bool bold) override;

private:
    template <typename Change> void changeFont(FontGroup group, Change change);

    AppState &m_state;
    CalendarFrm &m_calendar;
};
