# Files of this folder, relative to src/.
list(APPEND KUMOMADO_GUI_SOURCES
  editor/ColorSwatches.h editor/ColorSwatches.cpp
  editor/EditedDate.h editor/EditedDate.cpp
  editor/InputBoxFrm.h editor/InputBoxFrm.cpp
  editor/ScheduleEditor.h editor/ScheduleEditor.cpp
)
