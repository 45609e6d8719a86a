#pragma once

#include "platform/ColorChooser.h"

#include <QList>

// Stands in for the colour chooser: answers from a script (a colour, or a
// cancel as nothing) and records the colour each opening started with.
// Without a scripted answer it cancels.
class ScriptedColorChooser : public ColorChooser
{
public:
    std::optional<QColor> choose(QWidget *, const QColor &initial) override
    {
        started << initial;
        if (answers.isEmpty())
            return std::nullopt;
        return answers.takeFirst();
    }

    void pick(const QColor &color) { answers << std::optional<QColor>(color); }
    void cancel() { answers << std::nullopt; }

    QList<std::optional<QColor>> answers;
    QList<QColor> started;
};
