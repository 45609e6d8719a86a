# Fails when a source file includes what its layer may not see:
# - the core (schedule/, ical/, the settings store) includes no widget or GUI header
#   and nothing outside the core;
# - a window folder never includes another window folder (the options
#   dialog, the settings folder's widget half, counts as one);
# - app/'s interfaces include no window.
# Run as: cmake -DSOURCE_DIR=<src> -P CheckLayers.cmake
set(windows calendar editor monthlist dialogs options)
set(failures "")

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
foreach(file IN LISTS files)
  string(REGEX MATCH "^[^/]+" folder "${file}")
  if(folder STREQUAL "settings" AND NOT file MATCHES "^settings/(Settings|SettingsStore)\\.")
    set(folder "options")
  endif()
  file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^#include ")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include [<\"]([^>\"]+)[>\"].*" "\\1" included "${line}")
    string(REGEX MATCH "^[^/]+" target "${included}")
    if(target STREQUAL "settings" AND NOT included MATCHES "^settings/(Settings|SettingsStore)\\.")
      set(target "options")
    endif()
    set(bad FALSE)
    if(folder STREQUAL "schedule" OR folder STREQUAL "ical" OR file MATCHES "^settings/(Settings|SettingsStore)\\.")
      if(included MATCHES "^(QtWidgets|QtGui)/|^Q(Widget|Label|Font|Color|Pixmap|Image|Icon|Painter|Screen|GuiApplication|Application|Window|Cursor)"
         OR target MATCHES "^(calendar|editor|monthlist|dialogs|platform|app)$")
        set(bad TRUE)
      endif()
    endif()
    list(FIND windows "${folder}" isWindow)
    list(FIND windows "${target}" includesWindow)
    if(NOT isWindow EQUAL -1 AND NOT includesWindow EQUAL -1 AND NOT folder STREQUAL target)
      set(bad TRUE)
    endif()
    if(file MATCHES "^app/(AppState|AppServices|CalendarControl|CalendarAppearance|MonthListControl|WindowOpeners)\\.h$"
       AND NOT includesWindow EQUAL -1)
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
