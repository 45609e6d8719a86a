#pragma once

#include <QIdentityProxyModel>
#include <QLocale>

// The file dialog's entries with their sizes and dates written in Japanese:
// the dialog writes them in the system's locale, whatever the program's.
// Laid over the dialog's file system model; every other text passes as it is.
class JapaneseFileDetails : public QIdentityProxyModel
{
    Q_OBJECT

public:
    explicit JapaneseFileDetails(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QLocale m_japanese{QLocale::Japanese, QLocale::Japan};
};
