"""Reads the list exports' sample workbooks back with openpyxl.

Usage: check_xlsx.py FOLDER, the folder in which the exchange tests wrote sample.xlsx and
empty.xlsx (see tests/core/exchange/list_export_test.cpp).
"""
import datetime
import sys
from pathlib import Path

import openpyxl
from openpyxl.utils.escape import unescape

TITLE = "Vilmara report of Anna Brück: Actions (3)"
# Each cell as (value, number format); numbers come back as numbers showing the same text.
SAMPLE_HEADERS = ["Name", "Notes", "Amount", "Code", "Name 2"]  # table column names are unique
SAMPLE_ROWS = [
    [("Zoë Ødegård", None), ('said "hello"', None), (12.5, "0.00"), ("007", None), ("x", None)],
    [("O'Neill, Mary", None), ("twolines", None), (-3, "0"), ("0612 345678", None), (None, None)],
    [("lone\nLF", None), ("lone\rCR", None), ("1234567890123456", None), ("2026-12-20", None),
     ("=1+1", None)],
]


def value(cell):
    # An older openpyxl leaves the workbook's _x000D_ escapes in the text.
    return unescape(cell.value) if isinstance(cell.value, str) else cell.value


def check(path, headers, rows):
    book = openpyxl.load_workbook(path)
    assert book.sheetnames == ["Vilmara"], book.sheetnames
    sheet = book["Vilmara"]

    title = sheet["A1"]
    assert title.value == TITLE, title.value
    assert title.font.b and title.font.sz > 11, (title.font.b, title.font.sz)
    assert sheet["A2"].value is None

    assert [c.value for c in sheet[3]] == headers, [c.value for c in sheet[3]]
    for r, expected in enumerate(rows, start=4):
        for c, (want, number_format) in enumerate(expected, start=1):
            cell = sheet.cell(row=r, column=c)
            assert value(cell) == want, f"{cell.coordinate}: {value(cell)!r}, expected {want!r}"
            assert type(value(cell)) is type(want), f"{cell.coordinate}: {type(value(cell))}"
            if number_format:
                assert cell.number_format == number_format, (cell.coordinate, cell.number_format)
    assert sheet.max_row <= 3 + max(len(rows), 1), sheet.max_row

    last = openpyxl.utils.get_column_letter(len(headers))
    tables = list(sheet.tables.values())
    assert len(tables) == 1, tables
    table = tables[0]
    assert table.ref == f"A3:{last}{3 + max(len(rows), 1)}", table.ref
    assert table.autoFilter is not None and table.autoFilter.ref == table.ref, "no filter buttons"
    assert [c.name for c in table.tableColumns] == headers

    for c in range(1, len(headers) + 1):
        width = sheet.column_dimensions[openpyxl.utils.get_column_letter(c)].width
        assert 8 <= width <= 62, (c, width)


def main():
    folder = Path(sys.argv[1])
    check(folder / "sample.xlsx", SAMPLE_HEADERS, SAMPLE_ROWS)
    check(folder / "empty.xlsx", ["Date", "Description"], [])
    dated = openpyxl.load_workbook(folder / "dates.xlsx")["Vilmara"]
    assert isinstance(dated["A4"].value, datetime.datetime), repr(dated["A4"].value)
    assert dated["A4"].value.date() == datetime.date(2026, 12, 20), dated["A4"].value
    assert dated["A4"].number_format == "dd-mmm-yyyy", dated["A4"].number_format
    assert dated["A5"].value == "someday", repr(dated["A5"].value)
    print("workbooks read back as written")


if __name__ == "__main__":
    main()
