"""Reads the list exports' sample CSV files back with Python's csv module.

Usage: check_csv.py FOLDER, the folder in which the exchange tests wrote sample.csv and
empty.csv (see tests/core/exchange/list_export_test.cpp).
"""
import csv
import sys
from pathlib import Path

SAMPLE = [
    ["Name", "Notes", "Amount", "Code", "Name"],
    ["Zoë Ødegård", 'said "hello"', "12.50", "007", "x"],
    ["O'Neill, Mary", "twolines", "-3", "0612 345678", ""],
    ["lone\nLF", "lone\rCR", "1234567890123456", "2026-12-20", "=1+1"],
]
EMPTY = [["Date", "Description"]]


def read(path):
    raw = path.read_bytes()
    assert raw.endswith(b"\r\n"), f"{path.name}: the last line does not end with CR LF"
    with path.open(encoding="utf-8", newline="") as f:  # strict UTF-8: accents must decode
        return list(csv.reader(f, strict=True))


def main():
    folder = Path(sys.argv[1])
    for name, expected in (("sample.csv", SAMPLE), ("empty.csv", EMPTY)):
        rows = read(folder / name)
        assert rows == expected, f"{name}: read back {rows!r}, expected {expected!r}"
    print("CSV read back as written")


if __name__ == "__main__":
    main()
