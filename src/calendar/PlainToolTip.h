#pragma once

#include <QObject>
#include <QString>

class QWidget;

// A widget's tool tip shown exactly as its text reads. Qt takes a tool tip
// that looks like markup for rich text, so an entry typed as
// "<b>重要</b>な会議" would show bold and without its tags; an entry's text is
// the user's own words and shows as typed, tags, ampersands and line breaks
// included. The widget keeps the plain text as its tool tip, which is what
// screen readers read.
class PlainToolTip : public QObject
{
    Q_OBJECT

public:
    // Shows the widget's tool tips plainly from now on; the filter lives as
    // long as the widget.
    static void install(QWidget *widget);

    // The rich text that Qt shows as exactly this plain text, on lines as
    // the text breaks them (CR LF, LF or CR) and never wrapped otherwise.
    static QString richTextFor(const QString &plain);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit PlainToolTip(QWidget *widget);
};
