# Fails when a source file includes what its layer may not see:
# - the core (schedule/, settings/, ical/, caldav/) includes no widget or GUI header and
#   nothing outside the core;
# - platform/ includes nothing above it: only itself and the core;
# - a window folder never includes another window folder;
# - app/'s interfaces include no window.
# Run as: cmake -DSOURCE_DIR=<src> -P CheckLayers.cmake
set(core schedule settings ical caldav)
set(windows calendar editor monthlist dialogs options syncsetup)
set(interfaces AppState AppServices CalendarControl CalendarAppearance FormHolder MonthListControl WindowOpeners)
set(failures "")

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
foreach(file IN LISTS files)
  string(REGEX MATCH "^[^/]+" folder "${file}")
  list(FIND core "${folder}" isCore)
  list(FIND windows "${folder}" isWindow)
  string(REGEX MATCH "^app/([A-Za-z]+)\\.h$" interfaceHeader "${file}")
  list(FIND interfaces "${CMAKE_MATCH_1}" isInterface)
  if(NOT interfaceHeader)
    set(isInterface -1)
  endif()
  file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^#include ")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include [<\"]([^>\"]+)[>\"].*" "\\1" included "${line}")
    string(REGEX MATCH "^[^/]+" target "${included}")
    list(FIND windows "${target}" includesWindow)
    set(bad FALSE)
    if(NOT isCore EQUAL -1)
      if(included MATCHES "^(QtWidgets|QtGui)/|^Q(Widget|Label|Font|Color|Pixmap|Image|Icon|Painter|Screen|GuiApplication|Application|Window|Cursor)"
         OR target MATCHES "^(calendar|editor|monthlist|dialogs|options|syncsetup|platform|app)$")
        set(bad TRUE)
      endif()
    endif()
    if(folder STREQUAL "platform" AND target MATCHES "^(calendar|editor|monthlist|dialogs|options|syncsetup|app)$")
      set(bad TRUE)
    endif()
    if(NOT isWindow EQUAL -1 AND NOT includesWindow EQUAL -1 AND NOT folder STREQUAL target)
      set(bad TRUE)
    endif()
    if(NOT isInterface EQUAL -1 AND NOT includesWindow EQUAL -1)
      set(bad TRUE)
    endif()
    if(bad)
      string(APPEND failures "  ${file}: ${line}\n")
    endif()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "Includes across layers:\n${failures}")
endif()
message(STATUS "Layers kept: ${SOURCE_DIR}")
