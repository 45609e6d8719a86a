#pragma once

#include "app/AppState.h"
#include "app/MonthListControl.h"

#include <QStringList>

// Stands in for the open month list: records what the dialogs ask of it in
// the log the calendar double writes to.
class RecordingMonthList : public MonthListControl
{
public:
    RecordingMonthList(AppState &state, QStringList &log) : m_state(state), m_log(log) {}

    void FillMonthList() override { m_log << QStringLiteral("fill"); }
    void SelectListRow(int row) override { m_log << QStringLiteral("select %1").arg(row); }
    void showListMonth(const QString &monthText) override
    {
        m_log << QStringLiteral("list %1").arg(monthText);
        m_state.ListMonth = monthText;
    }

private:
    AppState &m_state;
    QStringList &m_log;
};
