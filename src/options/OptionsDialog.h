#pragma once

#include "app/FormHolder.h"
#include "options/OptionFrm.h"

#include <QObject>

#include <functional>
#include <memory>

struct AppState;
class CalendarAppearance;
class CalendarControl;
class ColorChooser;
class DesktopWindowing;
class MessageBox;
class MonthListControl;

// What the calendar's menu and the month list's menu call to show the
// options dialog. The first opening, and the first after the close box,
// loads the form from the settings; an opening after "&OK" or "キャンセル"
// shows the form as it was left, but for the start-at-login switch, which
// shows whether the desktop's autostart entry is there now.
class OptionsDialog : public QObject
{
    Q_OBJECT

public:
    using EnvironmentFn = std::function<OptionFrm::Environment()>;

    // environment is asked each time a form is loaded.
    OptionsDialog(AppState &state, CalendarControl &calendar, CalendarAppearance &appearance,
                  ColorChooser &colors, DesktopWindowing &desktop, MessageBox &messages,
                  EnvironmentFn environment, QObject *parent = nullptr);
    ~OptionsDialog() override;

    void show();
    // The month list an apply refills while it is open.
    void setMonthList(MonthListControl *list);

    // The loaded form (shown or hidden), or null.
    OptionFrm *form() const { return m_forms.form(); }

private:
    AppState &m_state;
    CalendarControl &m_calendar;
    CalendarAppearance &m_appearance;
    ColorChooser &m_colors;
    DesktopWindowing &m_desktop;
    MessageBox &m_messages;
    EnvironmentFn m_environment;
    FormHolder<OptionFrm> m_forms;
};
