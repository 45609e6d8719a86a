#pragma once

#include <QString>

// The program's version as the about box shows it.
namespace ProgramVersion {

// "Version 1.05.4": the major version, the minor one as two digits, and the
// revision only when it is not 0 ("Version 1.05").
QString caption(int major, int minor, int revision);

// The caption of this build's version (the project's version in CMake).
QString caption();

} // namespace ProgramVersion
