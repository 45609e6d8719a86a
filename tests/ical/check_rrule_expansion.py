#!/usr/bin/env python3
"""Placement check: every event of an export, expanded by python-dateutil's
own reading of DTSTART and RRULE, falls on exactly the days on which the
calendar's month rules place its entry, over 36 months from each start.

    check_rrule_expansion.py HELPER START [START ...]

HELPER writes the export and the calendar's days (ics_placement_helper).
"""
import datetime
import os
import subprocess
import sys
import tempfile

from dateutil import rrule


def unfold(data):
    text = data.decode("utf-8").replace("\r\n ", "").replace("\r\n\t", "")
    return text.split("\r\n")


def events(lines):
    """(key, dtstart line, rrule line or None) of each VEVENT."""
    out, current = [], None
    for line in lines:
        if line == "BEGIN:VEVENT":
            current = {}
        elif line == "END:VEVENT":
            out.append((current["X-KUMOMADO-KEY"], current["DTSTART"], current.get("RRULE")))
            current = None
        elif current is not None and line and not line.startswith(" "):
            name = line.split(":", 1)[0].split(";", 1)[0]
            if name in ("DTSTART", "RRULE"):
                current[name] = line
            elif name == "X-KUMOMADO-KEY":
                current[name] = line.split(":", 1)[1]
    return out


def months_window(start):
    year, month = (int(p) for p in start.split("-"))
    first = datetime.datetime(year, month, 1)
    end_month = month - 1 + 36
    last = datetime.datetime(year + end_month // 12, end_month % 12 + 1, 1) - datetime.timedelta(seconds=1)
    return first, last


def main():
    helper, starts = sys.argv[1], sys.argv[2:]
    with tempfile.TemporaryDirectory() as folder:
        ics_path = os.path.join(folder, "export.ics")
        days_path = os.path.join(folder, "export.days")
        subprocess.run([helper, ics_path, days_path] + starts, check=True)
        with open(ics_path, "rb") as f:
            found = events(unfold(f.read()))
        expected = {}
        with open(days_path, encoding="utf-8") as f:
            for line in f:
                key, days = line.rstrip("\n").split("\t")
                expected[key] = set(filter(None, days.split(",")))

    windows = [months_window(s) for s in starts]
    failures = 0
    seen = set()
    for key, dtstart, rule in found:
        seen.add(key)
        text = dtstart if rule is None else dtstart + "\n" + rule
        # As RFC 5545 has it, DTSTART is the first occurrence in any case.
        expansion = rrule.rrulestr(text, compatible=True)
        got = set()
        for first, last in windows:
            got.update(d.date().isoformat() for d in expansion.between(first, last, inc=True))
        if got != expected.get(key):
            failures += 1
            want = expected.get(key, set())
            print("%s: %s\n  dateutil only: %s\n  calendar only: %s"
                  % (key, text.replace("\n", " "), sorted(got - want)[:6], sorted(want - got)[:6]))
    missing = set(expected) - seen
    for key in sorted(missing):
        failures += 1
        print("%s: no event in the export" % key)
    print("%d events expanded over %d windows of 36 months, %d differ"
          % (len(found), len(windows), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
