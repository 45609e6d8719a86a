#pragma once

#include "platform/ColorChooser.h"

// The real chooser: QColorDialog, modal for its parent's window.
class QtColorChooser : public ColorChooser
{
public:
    std::optional<QColor> choose(QWidget *parent, const QColor &initial) override;
};
