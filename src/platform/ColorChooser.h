#pragma once

#include <QColor>

#include <optional>

class QWidget;

// The system colour chooser: a modal dialog that returns the chosen colour,
// or nothing when the user cancelled. Tests hand the options dialog a double.
class ColorChooser
{
public:
    virtual ~ColorChooser() = default;
    virtual std::optional<QColor> choose(QWidget *parent, const QColor &initial) = 0;
};
