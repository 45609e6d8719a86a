#pragma once

#include <QTranslator>

// The toolkit's texts its Japanese translation lacks: the file dialogs'
// types of entry ("Folder", "Drive", ...), which moved to a context of
// their own the translation does not know yet. Installed below that
// translation, it answers only what the translation leaves unanswered.
class ToolkitTextGaps : public QTranslator
{
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
};
