#pragma once

#include <QObject>

#include <memory>

class MonthListControl;

// The one loaded form behind a dialog's stable owner (the jump dialog, the
// editor, the options, the about box): loaded on demand, handed the month
// list while it exists, and destroyed once it has unloaded itself.
template <typename Form> class FormHolder
{
public:
    Form *form() const { return m_form.get(); }

    // The loaded form, made by make(monthList) when there is none. Its
    // unloaded() signal destroys it; context is the owner, whose lifetime
    // bounds the connection.
    template <typename Make> Form &loaded(QObject *context, Make &&make)
    {
        if (!m_form) {
            m_form = make(m_monthList);
            QObject::connect(m_form.get(), &Form::unloaded, context, [this] { unload(); });
        }
        return *m_form;
    }

    // Shows the loaded form in front and gives it the focus.
    static void bringForward(Form &form)
    {
        form.show();
        form.raise();
        form.activateWindow();
    }

    // The month list, once it exists (null again when it goes away); handed
    // to the form now and to every form loaded later.
    void setMonthList(MonthListControl *monthList)
    {
        m_monthList = monthList;
        if (m_form)
            m_form->setMonthList(monthList);
    }

private:
    void unload()
    {
        // Called from the form's own close event: it goes once that has
        // returned.
        if (m_form)
            m_form.release()->deleteLater();
    }

    std::unique_ptr<Form> m_form;
    MonthListControl *m_monthList = nullptr;
};
