#pragma once

#include <QIcon>

// The program's icon, drawn rather than shipped: a small calendar leaf.
namespace ProgramIcon {

QIcon icon();

} // namespace ProgramIcon
