# Files of this folder, relative to src/.
list(APPEND KUMOMADO_GUI_SOURCES
  calendar/AppState.h
  calendar/CalendarCommands.h calendar/CalendarCommands.cpp
  calendar/CalendarControl.h
  calendar/CalendarGridView.h
  calendar/MonthPaging.h calendar/MonthPaging.cpp
  calendar/CalendarFrm.h calendar/CalendarFrm.cpp
  calendar/CalendarMenuFrm.h calendar/CalendarMenuFrm.cpp
  calendar/CalendarMouse.h calendar/CalendarMouse.cpp
  calendar/ExitSignalWatcher.h calendar/ExitSignalWatcher.cpp
  calendar/KumomadoApp.h calendar/KumomadoApp.cpp
  calendar/ProgramIcon.h calendar/ProgramIcon.cpp
  calendar/StartingFrm.h calendar/StartingFrm.cpp
  calendar/StoredImagePanel.h calendar/StoredImagePanel.cpp
  calendar/GridCell.h calendar/GridCell.cpp
  calendar/MonthGrid.h calendar/MonthGrid.cpp
  calendar/DesktopSnapshot.h calendar/DesktopSnapshot.cpp
  calendar/WindowDragger.h calendar/WindowDragger.cpp
)
list(APPEND KUMOMADO_GUI_SOURCES calendar/AlarmTimer.h calendar/AlarmTimer.cpp)
