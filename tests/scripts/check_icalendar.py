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
    left_out = [d.dt for d in choir["EXDATE"].dts]
    assert left_out == [datetime.datetime(2026, 12, 24, 20, 0)], left_out
    assert christmas.decoded("DTSTART") == datetime.date(2026, 12, 25)
    for task in tasks:
        assert "UID" in task and "DTSTAMP" in task
    statuses = [str(t["STATUS"]) for t in tasks]
    assert statuses == ["NEEDS-ACTION", "IN-PROCESS", "NEEDS-ACTION", "NEEDS-ACTION", "COMPLETED", "CANCELLED"], statuses
    assert tasks[0].decoded("DUE") == datetime.date(2026, 12, 21)
    print("sample.ics: 3 appointments and 6 tasks read back")
    check_found(Path(sys.argv[1]))


def check_found(folder):
    """The appointments and actions of a search, as written by tests/core/exchange/card_export_test.cpp."""
    agenda = icalendar.Calendar.from_ical((folder / "found_agenda.ics").read_bytes())
    events = list(agenda.walk("VEVENT"))
    assert len(events) == 2 and not list(agenda.walk("VTODO")), len(events)
    visit, christmas = events
    assert str(visit["SUMMARY"]) == "Visit Zoë; bring the form", visit["SUMMARY"]
    assert str(visit["LOCATION"]) == "Rue de l'Église 12" and str(visit["DESCRIPTION"]) == "Two lines\nsecond"
    assert visit.decoded("DTSTART") == datetime.datetime(2026, 12, 21, 10, 0)
    assert visit.decoded("DTEND") == datetime.datetime(2026, 12, 21, 11, 30)
    assert christmas.decoded("DTSTART") == datetime.date(2026, 12, 25) and str(christmas["SUMMARY"]) == "Christmas"
    actions = icalendar.Calendar.from_ical((folder / "found_actions.ics").read_bytes())
    tasks = list(actions.walk("VTODO"))
    assert len(tasks) == 6 and not list(actions.walk("VEVENT")), len(tasks)
    assert [str(t["SUMMARY"]) for t in tasks] == [f"Task {n}" for n in range(1, 7)]
    statuses = [str(t["STATUS"]) for t in tasks]
    assert statuses == ["NEEDS-ACTION", "IN-PROCESS", "NEEDS-ACTION", "NEEDS-ACTION", "COMPLETED", "CANCELLED"], statuses
    assert [t.decoded("DUE") for t in tasks] == [datetime.date(2026, 12, 20 + n) for n in range(1, 7)]
    assert all(t.decoded("DTSTART") == datetime.date(2026, 12, 1) and "UID" in t and "DTSTAMP" in t for t in tasks)
    assert str(tasks[0]["DESCRIPTION"]) == "Call the elders" and "DESCRIPTION" not in tasks[1]
    print("found_agenda.ics and found_actions.ics: 2 appointments and 6 tasks read back")


if __name__ == "__main__":
    main()
