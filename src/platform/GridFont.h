#pragma once

#include <QFont>
#include <QString>

// The fonts of the calendar's grid and of the options dialog's sample of it.
// A name no installed font bears (the default "ＭＳ 明朝" among them) stays
// the font's family, so that it is read back and stored as it was; it is
// shown with a Japanese font whose digits share one width, as the grid's
// spacing was made for.
namespace GridFont {

QFont make(const QString &family, int pointSize, bool bold, bool italic);

// The same font with another family, as make() would give it.
QFont withFamily(const QFont &font, const QString &family);

} // namespace GridFont
