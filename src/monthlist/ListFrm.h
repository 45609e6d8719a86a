#pragma once

#include "monthlist/ListRow.h"

#include <QDate>
#include <QWidget>

#include <array>

struct AppState;
struct DayMarks;
class CalendarControl;
class ClippingPanel;
class ListCell;
class QLabel;
class QMenu;
class QMenuBar;
class QScrollBar;
class QStatusBar;
class QToolBar;

// The month list: one month of the schedule table, one row per day with
// the day number, the weekday, the day's entries (one line each) and an
// alarm. Rows are tinted by weekday and by holidays; the rows panel ListPic
// scrolls inside BackPic. The window is a plain resizable one, not modal.
//
// Building it is the window's load: rows 1 to 31 are created once, the
// selection state is reset and the list is filled for ListMonth. Closing it
// is its unload (ListOpen false, the calendar back in its place); the
// owner then destroys it.
class ListFrm : public QWidget
{
    Q_OBJECT

public:
    static constexpr int RowCount = 31;
    // Outer size of the window in units.
    static constexpr int WindowWidthUnits = 5550;
    static constexpr int WindowHeightUnits = 5340;

    // today is shown in the status bar; the window reads no clock.
    ListFrm(AppState &state, CalendarControl &calendar, const QDate &today, QWidget *parent = nullptr);
    ~ListFrm() override;

    // Fills rows 1 to the last day of ListMonth from the schedule table,
    // lays them out and sets the scroll range; recurring keys in the table
    // are rewritten to dates of that month. Marks the list open and keeps
    // the calendar disabled.
    void FillMonthList();
    // The same with ListPic hidden meanwhile, so the rows are not repainted
    // one by one.
    void refill();
    // Highlights a row (a day of the listed month; 0 or any other number
    // does nothing) and gives the previously highlighted row back its tint.
    void SelectListRow(int row);
    // Highlights the remembered row again after a fill has repainted it;
    // a day the listed month lacks is forgotten instead.
    void reselectRow();
    // Lists another month: ListMonth := monthText, DaysInMonth, refill and
    // caption. The highlighted day stays highlighted when the new month has
    // it, else no row is highlighted.
    void showListMonth(const QString &monthText);

    // The caption names the listed month ("2024年 5月"); commands read the
    // year (its first four characters) and the month (from the seventh
    // character up to the last, not included) back from it.
    void setCaption(const QString &caption);
    int captionYear() const;
    int captionMonth() const;

    void setToday(const QDate &today);

    // Lays the window out for an outer width and a client height (units,
    // below the menu bar): the panels, the schedule column and the scroll
    // bar follow the size. Run by every resize; public so that a size the
    // desktop would not give can be laid out too.
    void arrange(int outerWidthUnits, int clientHeightUnits);

    // Shows the 編集 menu at a point of the screen as a popup; returns when
    // it has closed.
    void popupEditMenu(const QPoint &globalPos);

    // Parts, for the commands and for tests.
    const ListRow &row(int d) const { return m_rows.at(std::size_t(d)); }
    // Column headers 0 to 3: DateLBt, DayLBt, ScheduleLBt, AlarmLBt.
    ListCell *header(int column) const { return m_headers.at(std::size_t(column)); }
    QWidget *listPic() const { return m_listPic; }
    ClippingPanel *backPic() const { return m_backPic; }
    QScrollBar *scrollBar() const { return m_scroll; }
    QToolBar *toolbar() const { return m_toolbar; }
    QStatusBar *statusBar() const { return m_statusBar; }
    QLabel *todayPanel() const { return m_todayPanel; }
    QMenuBar *menuBar() const { return m_menuBar; }
    QWidget *client() const { return m_client; }
    // A menu item or separator (MNU_...) or a tool bar button by its key.
    QAction *action(const QString &name) const;
    QMenu *menu(const QString &name) const;
    // Days listed by the last fill.
    int listedDays() const { return m_listedDays; }
    // The height of one line of a row (units): 220, or more where the
    // rows' font needs more.
    int lineUnits() const { return m_lineUnits; }
    // Whether the row's ScheduleLB cell shows the highlight; rows after the
    // listed month's last day show nothing.
    bool showsHighlight(int row) const;

Q_SIGNALS:
    // A double click on any cell of a row.
    void rowDoubleClicked(int row);
    // The window has been closed (unloaded); it can be destroyed now.
    void unloaded();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls(const QDate &today);
    void prepareDay(ListRow &row, int day, int weekday);
    void placeMarks(ListRow &row, const DayMarks &marks);
    void layoutRows(int days);
    void updateScrollRange();
    void scrollRows(int value);
    QColor highlight() const;
    QColor highlightedText() const;

    AppState &m_state;
    CalendarControl &m_calendar;
    QMenuBar *m_menuBar = nullptr;
    QMenu *m_editMenu = nullptr;
    QWidget *m_client = nullptr;
    QToolBar *m_toolbar = nullptr;
    std::array<ListCell *, 4> m_headers{};
    ClippingPanel *m_backPic = nullptr;
    QWidget *m_listPic = nullptr;
    QScrollBar *m_scroll = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QLabel *m_todayPanel = nullptr;
    std::array<ListRow, RowCount + 1> m_rows;
    int m_listedDays = 0;
    int m_lineUnits = ListRow::DesignLineUnits;
};
