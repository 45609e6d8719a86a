#!/usr/bin/python3
"""The other device: an independent CalDAV client (python3-caldav) that reads
and changes the calendar the engine syncs with.

  other_device.py list URL USER PASSWORD          -> JSON list of events
  other_device.py add URL USER PASSWORD < ics      (one VCALENDAR)
  other_device.py summary URL USER PASSWORD UID TEXT
  other_device.py delete URL USER PASSWORD UID
  other_device.py weekly URL USER PASSWORD UID
  other_device.py color URL USER PASSWORD #RRGGBBAA
"""
import json
import sys

import caldav
import icalendar


def calendar_at(url, user, password):
    client = caldav.DAVClient(url=url, username=user, password=password)
    return client.calendar(url=url)


def event_by_uid(calendar, uid):
    for event in calendar.events():
        if str(icalendar.Calendar.from_ical(event.data).walk("VEVENT")[0].get("UID")) == uid:
            return event
    raise SystemExit("no event " + uid)


def main():
    command, url, user, password = sys.argv[1:5]
    calendar = calendar_at(url, user, password)
    if command == "list":
        events = []
        for event in calendar.events():
            for vevent in icalendar.Calendar.from_ical(event.data).walk("VEVENT"):
                start = vevent.get("DTSTART").dt
                events.append({
                    "uid": str(vevent.get("UID")),
                    "summary": str(vevent.get("SUMMARY", "")),
                    "start": start.isoformat(),
                    "rrule": vevent.get("RRULE").to_ical().decode() if vevent.get("RRULE") else "",
                    "location": str(vevent.get("LOCATION", "")),
                    "alarms": len(vevent.walk("VALARM")),
                    "attendees": len(vevent.get("ATTENDEE", [])) if isinstance(vevent.get("ATTENDEE"), list)
                    else (1 if vevent.get("ATTENDEE") else 0),
                })
        events.sort(key=lambda e: (e["start"], e["summary"]))
        print(json.dumps(events, ensure_ascii=False))
    elif command == "add":
        calendar.save_event(sys.stdin.read())
    elif command == "summary":
        uid, text = sys.argv[5:7]
        event = event_by_uid(calendar, uid)
        parsed = icalendar.Calendar.from_ical(event.data)
        vevent = parsed.walk("VEVENT")[0]
        vevent["SUMMARY"] = icalendar.vText(text)
        event.data = parsed.to_ical().decode()
        event.save()
    elif command == "weekly":
        event = event_by_uid(calendar, sys.argv[5])
        parsed = icalendar.Calendar.from_ical(event.data)
        vevent = parsed.walk("VEVENT")[0]
        vevent.pop("RRULE", None)
        vevent.add("RRULE", {"FREQ": ["WEEKLY"]})
        event.data = parsed.to_ical().decode()
        event.save()
    elif command == "color":
        calendar.set_properties([caldav.elements.ical.CalendarColor(sys.argv[5])])
    elif command == "delete":
        event_by_uid(calendar, sys.argv[5]).delete()
    else:
        raise SystemExit("unknown command " + command)


if __name__ == "__main__":
    main()
