#pragma once

#include <QString>

class QWidget;

// The system's file dialogs: modal, they return the chosen file's path, or
// an empty text when the user cancelled. Tests hand the windows a double.
class FileChooser
{
public:
    virtual ~FileChooser() = default;
    // A file to read. filter as QFileDialog takes it ("iCalendar (*.ics)").
    virtual QString openFile(QWidget *parent, const QString &title, const QString &filter) = 0;
    // A file to write, offering suggestedName; the dialog asks before a file
    // is replaced.
    virtual QString saveFile(QWidget *parent, const QString &title, const QString &suggestedName,
                             const QString &filter) = 0;
};
