#pragma once

#include "platform/FileChooser.h"

#include <QList>
#include <QStringList>

// Test double of the file dialogs: answers with the paths it is given, in
// turn (an empty path is a cancel), and records what each dialog was asked.
class ScriptedFileChooser : public FileChooser
{
public:
    struct Asked
    {
        QString kind; // "open" or "save"
        QString title;
        QString suggestedName;
        QString filter;
    };

    QString openFile(QWidget *, const QString &title, const QString &filter) override
    {
        m_asked.append(Asked{QStringLiteral("open"), title, {}, filter});
        return next();
    }
    QString saveFile(QWidget *, const QString &title, const QString &suggestedName,
                     const QString &filter) override
    {
        m_asked.append(Asked{QStringLiteral("save"), title, suggestedName, filter});
        return next();
    }

    void addAnswer(const QString &path) { m_answers.append(path); }
    const QList<Asked> &asked() const { return m_asked; }

private:
    QString next() { return m_answers.isEmpty() ? QString() : m_answers.takeFirst(); }

    QStringList m_answers;
    QList<Asked> m_asked;
};
