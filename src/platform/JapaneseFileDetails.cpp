/*
 * Replaces the display text of the size and date columns with text formatted afresh from the file
 * model's values. Other roles and columns, and any source that is not a QFileSystemModel, pass
 * through the identity proxy.
 */
#include "platform/JapaneseFileDetails.h"

#include <QFileSystemModel>

namespace {

// The file system model's columns.
constexpr int SizeColumn = 1;
constexpr int DateColumn = 3;

} // namespace

JapaneseFileDetails::JapaneseFileDetails(QObject *parent) : QIdentityProxyModel(parent) {}

QVariant JapaneseFileDetails::data(const QModelIndex &index, int role) const
{
    const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
    if (role != Qt::DisplayRole || !files || (index.column() != SizeColumn && index.column() != DateColumn))
        return QIdentityProxyModel::data(index, role);
    // The file model understands its own indexes only, not the proxy's.
    const QModelIndex source = mapToSource(index);
    if (index.column() == SizeColumn) {
        // A folder shows no size.
        if (files->isDir(source))
            return QIdentityProxyModel::data(index, role);
        // Units step by 1024, so 1536 bytes show as 1.5 kB.
        return m_japanese.formattedDataSize(files->size(source), 1, QLocale::DataSizeTraditionalFormat);
    }
    const QDateTime modified = files->lastModified(source);
    return modified.isValid() ? m_japanese.toString(modified, QLocale::ShortFormat) : QString();
}
