#pragma once

#include "app/FormHolder.h"

#include <QObject>

struct AppState;
class AboutFrm;
class CalendarControl;
class DesktopWindowing;
class LinkOpener;
class MessageBox;

// What the menus call to show the about box: a new form when none is open,
// destroyed when it unloads; opened again while open, it is brought forward.
class AboutDialog : public QObject
{
    Q_OBJECT

public:
    AboutDialog(AppState &state, CalendarControl &calendar, MessageBox &messages, LinkOpener &links,
                DesktopWindowing &desktop, QObject *parent = nullptr);
    ~AboutDialog() override;

    void show();

    // The open form, or null.
    AboutFrm *form() const { return m_forms.form(); }

private:
    AppState &m_state;
    CalendarControl &m_calendar;
    MessageBox &m_messages;
    LinkOpener &m_links;
    DesktopWindowing &m_desktop;
    FormHolder<AboutFrm> m_forms;
};
