/*
 * Runs the modal colour dialog and turns its invalid colour into an empty optional.
 */
#include "platform/QtColorChooser.h"

#include <QColorDialog>

std::optional<QColor> QtColorChooser::choose(QWidget *parent, const QColor &initial)
{
    const QColor chosen = QColorDialog::getColor(initial, parent);
    if (!chosen.isValid())
        return std::nullopt; // cancelled
    return chosen;
}
