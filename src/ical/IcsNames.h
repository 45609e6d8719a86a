#pragma once

// This program's own iCalendar properties. Other programs keep or drop them;
// on the way back each is used only where it agrees with the standard
// properties beside it, so an event changed elsewhere keeps its change.
namespace IcsNames {

inline constexpr char ProductId[] = "-//Sorano//Kumomado//JA";
inline constexpr char CalendarName[] = "Kumomado";
inline constexpr char UidDomain[] = "@kumomado";

// On an event: the entry's key in its stored form ("9999/5/2sun",
// "1999/07/04"), exactly.
inline constexpr char Key[] = "X-KUMOMADO-KEY";
// On an event: the palette number, also where COLOR has no name for it.
inline constexpr char Color[] = "X-KUMOMADO-COLOR";
// On an event: the alarm text exactly as stored ("9:0").
inline constexpr char Alarm[] = "X-KUMOMADO-ALARM";
// On an event whose text SUMMARY cannot carry (carriage returns).
inline constexpr char Text[] = "X-KUMOMADO-TEXT";
// On the calendar: an entry that falls on no day (a key kept as read,
// 30 February), as its Cal.ini record, with its place among the entries.
inline constexpr char Unplaced[] = "X-KUMOMADO-UNPLACED";
inline constexpr char Position[] = "X-KUMOMADO-POSITION";

} // namespace IcsNames
