"""Reads the sample calendar file back with the icalendar package.

Usage: check_icalendar.py FOLDER, the folder in which the exchange tests wrote sample.ics (see
tests/core/exchange/icalendar_test.cpp).
"""
import datetime
import sys
from pathlib import Path

import icalendar


def main():
    calendar = icalendar.Calendar.from_ical((Path(sys.argv[1]) / "sample.ics").read_bytes())
    events = list(calendar.walk("VEVENT"))
    tasks = list(calendar.walk("VTODO"))
    assert len(events) == 3 and len(tasks) == 6, (len(events), len(tasks))
    visit, choir, christmas = events
    assert str(visit["SUMMARY"]) == "Pastoral visit, Zoë Ødegård; bring the form", visit["SUMMARY"]
    assert str(visit["LOCATION"]) == "Rue de l'Église 12"
    assert str(visit["DESCRIPTION"]) == "Two lines\nsecond"
    assert visit.decoded("DTSTART") == datetime.datetime(2026, 12, 21, 10, 0)
    assert visit.decoded("DTEND") == datetime.datetime(2026, 12, 21, 11, 30)
    rule = choir["RRULE"]
    assert rule["FREQ"] == ["WEEKLY"] and rule["UNTIL"][0].date() == datetime.date(2027, 3, 25), rule
    assert christmas.decoded("DTSTART") == datetime.date(2026, 12, 25)
    for task in tasks:
        assert "UID" in task and "DTSTAMP" in task
    statuses = [str(t["STATUS"]) for t in tasks]
    assert statuses == ["NEEDS-ACTION", "IN-PROCESS", "NEEDS-ACTION", "NEEDS-ACTION", "COMPLETED", "CANCELLED"], statuses
    assert tasks[0].decoded("DUE") == datetime.date(2026, 12, 21)
    print("sample.ics: 3 appointments and 6 tasks read back")


if __name__ == "__main__":
    main()
