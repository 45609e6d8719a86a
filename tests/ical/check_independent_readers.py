#!/usr/bin/env python3
"""Other programs read the export: calcurse imports every event without a
crash, and recurring-ical-events (over python3-icalendar) expands each to
exactly the days of 2024 and 2025 that the calendar gives its entry, with
the entry's alarm at its time of each day, SUMMARY the first line of the
text and DESCRIPTION the whole.

    check_independent_readers.py KUMOMADO CAL_INI

Everything runs in a temporary HOME with its own XDG folders.
"""
import calendar
import datetime
import os
import shutil
import subprocess
import sys
import tempfile

import icalendar
import recurring_ical_events


def nth_weekday(year, month, n, weekday):
    """The n-th weekday (0 = Monday) of a month."""
    days = [d for d in range(1, calendar.monthrange(year, month)[1] + 1)
            if calendar.weekday(year, month, d) == weekday]
    return datetime.date(year, month, days[n - 1])


def expected_days():
    """Text (SUMMARY, DESCRIPTION or None), alarm time, days: every-kind.ini by hand."""
    years = (2024, 2025)
    months = [(y, m) for y in years for m in range(1, 13)]
    d = datetime.date
    t = datetime.time
    return {
        "単発": (None, t(9, 30), [d(2025, 3, 1)]),
        "こどもの日": (None, t(8, 0), [d(y, 5, 5) for y in years]),
        "母の日": (None, t(7, 5), [nth_weekday(y, 5, 2, 6) for y in years]),
        "給料日": (None, t(12, 0), [d(y, m, 25) for y, m in months]),
        "第3水曜": (None, t(10, 15), [nth_weekday(y, m, 3, 2) for y, m in months]),
        "今年だけ毎月": (None, t(6, 0), [d(2025, m, 20) for m in range(1, 13)]),
        "今年だけ第1金曜": (None, t(18, 30), [nth_weekday(2025, m, 1, 4) for m in range(1, 13)]),
        "二行の": ("二行の\n予定", t(13, 0), [d(2025, 4, 1)]),
        " 前後に空白 ": (None, None, [d(2025, 4, 2)]),
        "": (None, t(23, 59), [d(2025, 4, 3)]),
        "閏日": (None, t(0, 0), [d(2024, 2, 29)]),
    }


def run(args, env, **kwargs):
    return subprocess.run(args, env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=120, **kwargs)


def main():
    kumomado, cal_ini = sys.argv[1], sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
                   XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_RUNTIME_DIR=os.path.join(home, "run"),
                   LANG="C.UTF-8", LC_ALL="C.UTF-8", TZ="Asia/Tokyo")
        for key in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
            env.pop(key, None)
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
        store = os.path.join(env["XDG_DATA_HOME"], "Sorano", "Kumomado")
        os.makedirs(store)
        shutil.copy(cal_ini, os.path.join(store, "Cal.ini"))
        ics = os.path.join(home, "export.ics")
        exported = run([kumomado, "--export-ics", ics], env)
        if exported.returncode != 0:
            sys.exit("export failed: " + exported.stderr.decode())
        wanted = expected_days()

        # calcurse: every event imported, nothing skipped, no crash.
        calcurse_dir = os.path.join(home, "calcurse")
        os.makedirs(calcurse_dir)
        imported = run(["calcurse", "-D", calcurse_dir, "-i", ics], env)
        report = imported.stdout.decode("utf-8", "replace")
        if imported.returncode != 0:
            failures.append("calcurse -i ended with %d: %s" % (imported.returncode, imported.stderr.decode()))
        if "%d events" % len(wanted) not in report or " 0 skipped" not in report:
            failures.append("calcurse did not import every event: " + report)
        with open(os.path.join(calcurse_dir, "apts"), encoding="utf-8") as apts:
            if len(apts.read().splitlines()) != len(wanted):
                failures.append("calcurse's appointments file does not hold %d events" % len(wanted))

        # recurring-ical-events: the days and the alarms.
        with open(ics, "rb") as f:
            cal = icalendar.Calendar.from_ical(f.read())
        got = {}
        for event in recurring_ical_events.of(cal).between(datetime.date(2024, 1, 1), datetime.date(2026, 1, 1)):
            summary = str(event.get("SUMMARY"))
            description = event.get("DESCRIPTION")
            start = event["DTSTART"].dt
            alarms = []
            for alarm in event.subcomponents:
                if alarm.name == "VALARM":
                    alarms.append((datetime.datetime.combine(start, datetime.time()) + alarm["TRIGGER"].dt).time())
            days, _, _ = got.setdefault(summary, ([], None if description is None else str(description), alarms))
            days.append(start)
        for summary, (description, alarm, days) in wanted.items():
            if summary not in got:
                failures.append("no events for %r" % summary)
                continue
            got_days, got_description, got_alarms = got[summary]
            if sorted(got_days) != days:
                failures.append("%r on %s, expected %s" % (summary, sorted(got_days), days))
            if got_description != description:
                failures.append("%r has DESCRIPTION %r, expected %r" % (summary, got_description, description))
            if got_alarms != ([alarm] if alarm else []):
                failures.append("%r has alarms %s, expected %s" % (summary, got_alarms, alarm))
        for summary in got:
            if summary not in wanted:
                failures.append("unexpected event %r" % summary)
    for failure in failures:
        print("FAIL: " + failure)
    print("%d events checked in calcurse and recurring-ical-events" % len(wanted))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
