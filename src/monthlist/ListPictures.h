#pragma once

#include <QIcon>
#include <QString>

// The pictures of the month list, drawn rather than shipped: the tool bar
// buttons by their keys ("make", "delete", "back", "next") and the window's
// own icon, a page of lines.
namespace ListPictures {

QIcon toolButton(const QString &key);
QIcon windowIcon();

} // namespace ListPictures
