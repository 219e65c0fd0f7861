"""Reads an on-the-road workbook back with openpyxl and compares it with what the test expects.

Usage: check_on_the_road.py WORKBOOK EXPECTED.json
The JSON holds, per sheet in order: its name, its header row, its number of data rows, the
columns that must hold dates, and the first data row as text.
"""
import datetime
import json
import sys

import openpyxl


def text(value):
    if isinstance(value, datetime.datetime):
        return value.date().isoformat()
    return "" if value is None else str(value)


def main(path, expected_path):
    with open(expected_path, encoding="utf-8") as f:
        expected = json.load(f)
    book = openpyxl.load_workbook(path)
    names = [s["name"] for s in expected]
    assert book.sheetnames == names, (book.sheetnames, names)
    for sheet_expected in expected:
        sheet = book[sheet_expected["name"]]
        rows = list(sheet.iter_rows(values_only=True))
        assert list(rows[0]) == sheet_expected["headers"], (rows[0], sheet_expected["headers"])
        assert all(sheet.cell(row=1, column=c + 1).font.b for c in range(len(rows[0])))
        data = rows[1:]
        assert len(data) == sheet_expected["rows"], (sheet.title, len(data), sheet_expected["rows"])
        assert sheet.freeze_panes == "B2", sheet.freeze_panes
        for column in sheet_expected["dates"]:
            for r, row in enumerate(data, start=2):
                value = row[column]
                if value is None:
                    continue
                assert isinstance(value, datetime.datetime), (sheet.title, r, column, value)
                assert sheet.cell(row=r, column=column + 1).number_format == "dd-mmm-yyyy"
        if data:
            assert [text(v) for v in data[0]] == sheet_expected["first"], ([text(v) for v in data[0]],
                                                                           sheet_expected["first"])
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
