#include "platform/QtFileChooser.h"

#include "platform/JapaneseFileDetails.h"

#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QListView>
#include <QScreen>
#include <QSplitter>
#include <QTreeView>

#include <algorithm>

namespace {

// The Japanese texts are wider than the dialog's columns were made for:
// once a folder is read, the details' columns take the width of what they
// show, the dialog widening (within the screen) where the names would keep
// less than NameWidth, and the side bar takes that of its places, up to a
// quarter of the dialog.
constexpr int NameWidth = 200;

void fitToJapanese(QFileDialog &dialog)
{
    auto *files = dialog.findChild<QFileSystemModel *>();
    auto *details = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    auto *places = dialog.findChild<QListView *>(QStringLiteral("sidebar"));
    auto *splitter = dialog.findChild<QSplitter *>(QStringLiteral("splitter"));
    if (!files || !details)
        return;
    QObject::connect(
        files, &QFileSystemModel::directoryLoaded, details, [details, places, splitter, &dialog] {
            if (places && splitter && splitter->count() == 2) {
                const int wanted = places->sizeHintForColumn(0) + 2 * places->frameWidth() + 4;
                const QList<int> sizes = splitter->sizes();
                const int side = std::clamp(wanted, sizes[0], std::max(sizes[0], dialog.width() / 4));
                splitter->setSizes({side, sizes[0] + sizes[1] - side});
            }
            int others = 0;
            for (int column = 1; column < details->model()->columnCount(details->rootIndex()); ++column) {
                details->resizeColumnToContents(column);
                others += details->columnWidth(column);
            }
            const int lacking = others + NameWidth - details->viewport()->width();
            if (lacking > 0 && dialog.screen()) {
                const QRect screen = dialog.screen()->availableGeometry();
                QRect place = dialog.frameGeometry();
                place.setWidth(std::min(place.width() + lacking, screen.width()));
                place.moveLeft(std::clamp(place.left() - lacking / 2, screen.left(),
                                          screen.right() + 1 - place.width()));
                dialog.resize(dialog.width() + place.width() - dialog.frameGeometry().width(),
                              dialog.height());
                dialog.move(place.topLeft());
            }
            details->setColumnWidth(0, std::max(NameWidth, details->viewport()->width() - others));
        });
}

// The toolkit's own dialog, not the desktop's: only it shows every text in
// Japanese, whatever language the desktop speaks.
QString choose(QFileDialog &dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new JapaneseFileDetails(&dialog));
    fitToJapanese(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace

QString QtFileChooser::openFile(QWidget *parent, const QString &title, const QString &filter)
{
    QFileDialog dialog(parent, title, QDir::homePath(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return choose(dialog);
}

QString QtFileChooser::saveFile(QWidget *parent, const QString &title, const QString &suggestedName,
                                const QString &filter)
{
    QFileDialog dialog(parent, title, QDir::homePath(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(suggestedName);
    return choose(dialog);
}
