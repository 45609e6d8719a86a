#pragma once

#include <QPixmap>

// The pictures of the previous and the next month: a small white triangle
// pointing back or forward, drawn rather than shipped.
namespace PagingArrow {

QPixmap pixmap(bool forward, int size);

} // namespace PagingArrow
