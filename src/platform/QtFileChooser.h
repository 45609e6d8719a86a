#pragma once

#include "platform/FileChooser.h"

// The real chooser: QFileDialog, starting in the user's home folder.
class QtFileChooser : public FileChooser
{
public:
    QString openFile(QWidget *parent, const QString &title, const QString &filter) override;
    QString saveFile(QWidget *parent, const QString &title, const QString &suggestedName,
                     const QString &filter) override;
};
