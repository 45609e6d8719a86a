#pragma once

#include "app/AppState.h"
#include "app/MonthListControl.h"

#include <QStringList>

// Stands in for the month list; records its refills and row selections, with
// the ListSelectedRow each found.
class FakeMonthList : public MonthListControl
{
public:
    FakeMonthList(AppState &state, QStringList &log) : m_state(state), m_log(log) {}

    void FillMonthList() override { m_log << QStringLiteral("fill"); }
    void SelectListRow(int row) override
    {
        m_log << QStringLiteral("select %1 (was %2)").arg(row).arg(m_state.ListSelectedRow);
        m_state.ListSelectedRow = row;
    }
    void showListMonth(const QString &monthText) override
    {
        m_log << QStringLiteral("show %1").arg(monthText);
        m_state.ListMonth = monthText;
    }

private:
    AppState &m_state;
    QStringList &m_log;
};
