#include "platform/QtFileChooser.h"

#include <QDir>
#include <QFileDialog>

QString QtFileChooser::openFile(QWidget *parent, const QString &title, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, title, QDir::homePath(), filter);
}

QString QtFileChooser::saveFile(QWidget *parent, const QString &title, const QString &suggestedName,
                                const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, title, QDir(QDir::homePath()).filePath(suggestedName),
                                        filter);
}
