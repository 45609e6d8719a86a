#pragma once

#include <QDate>
#include <QList>

// The days a program started during a system test may take for today. The
// program reads its own clock, at a moment the test does not see: a run
// across midnight may find it on the day the test began or on the day it is
// now, and a check accepts both.
class TodaySpan
{
public:
    TodaySpan() : m_first(QDate::currentDate()) {}

    // The day the test began on, and the day it is now when that differs.
    QList<QDate> days() const
    {
        const QDate now = QDate::currentDate();
        return now == m_first ? QList<QDate>{m_first} : QList<QDate>{m_first, now};
    }
    // The first days of the months those days lie in: two only when a month
    // has ended since the test began.
    QList<QDate> months() const
    {
        QList<QDate> firsts;
        for (const QDate &day : days()) {
            const QDate first(day.year(), day.month(), 1);
            if (!firsts.contains(first))
                firsts << first;
        }
        return firsts;
    }
    QDate first() const { return m_first; }
    bool dayChanged() const { return QDate::currentDate() != m_first; }

private:
    QDate m_first;
};
