#!/usr/bin/env python3
"""Checks the HART device list and writes it out as the C++ HartDeviceTable.

usage: generate_device_table.py DEVICES_CSV OUTPUT_CPP

The list must have the shape the lookups rely on (see data/README.md). Any
fault is reported as "file:line: error: ..." naming the row, and nothing is
written, so a bad list stops the build.
"""

import argparse
import os
import re
import sys
import tempfile

HEADER = "manufacturerName,manufacturerCode,deviceName,expandedDeviceType"

# "name",0xCODE,"name",0xCODE; a double quote inside a name is doubled.
ROW_PATTERN = re.compile(
    r'"((?:[^"]|"")*)",0x([0-9A-F]{4}),"((?:[^"]|"")*)",0x([0-9A-F]{4})')

# Rows that have always been stored twice in a row; no other row may repeat.
STORED_TWICE = {
    ("Honeywell", 0x0017, "XNX", 0x1729),
    ("Honeywell", 0x0017, "TWM9000", 0x1750),
    ("Tecfluid S.A.", 0x00CC, "CH420L", 0xCC80),
}

# Rows whose presence shows the table has its expected shape: the usual
# code/type composition, a type filed under another maker's code, a 16-bit
# manufacturer code, and the rows stored twice.
REQUIRED_ROWS = [
    ("Rosemount", 0x0026, "1151", 0x2603),
    ("ABB", 0x0005, "2600T 266 Pressure", 0x1A07),
    ("APM", 0x6004, "3DLevelScanner S", 0xE086),
] + sorted(STORED_TWICE, key=lambda row: row[3])

MAX_REPORTED_ERRORS = 20


class Row:
    def __init__(self, line, manufacturer_name, manufacturer_code, device_name,
                 expanded_device_type):
        self.line = line
        self.manufacturer_name = manufacturer_name
        self.manufacturer_code = manufacturer_code
        self.device_name = device_name
        self.expanded_device_type = expanded_device_type

    def key(self):
        return (self.manufacturer_name, self.manufacturer_code,
                self.device_name, self.expanded_device_type)


def describe(row):
    name, code, device, device_type = row
    return f'"{name}",0x{code:04X},"{device}",0x{device_type:04X}'


def group_order_key(name):
    # Character-code order, except that a name extending another whole name
    # sorts before it: a sentinel above every ASCII character does exactly that.
    return name.encode("ascii") + b"\xff"


def is_printable_ascii(text):
    return all(0x20 <= ord(c) <= 0x7E for c in text)


class Checker:
    def __init__(self, path):
        self.path = path
        self.errors = []

    def error(self, line, message):
        where = f"{self.path}:{line}" if line else self.path
        self.errors.append(f"{where}: error: {message}")

    def parse(self, text):
        lines = text.split("\n")
        if lines and lines[-1] == "":
            lines.pop()
        lines = [line[:-1] if line.endswith("\r") else line for line in lines]
        if not lines or lines[0] != HEADER:
            self.error(1, f"the first line must be the header {HEADER}")
            return []
        rows = []
        for number, line in enumerate(lines[1:], start=2):
            match = ROW_PATTERN.fullmatch(line)
            if not match:
                self.error(number, "not a row of the form "
                           '"name",0x0000,"name",0x0000: ' + line)
                continue
            manufacturer_name = match.group(1).replace('""', '"')
            device_name = match.group(3).replace('""', '"')
            row = Row(number, manufacturer_name, int(match.group(2), 16),
                      device_name, int(match.group(4), 16))
            if not manufacturer_name or not device_name:
                self.error(number, "empty name: " + line)
                continue
            if not (is_printable_ascii(manufacturer_name)
                    and is_printable_ascii(device_name)):
                self.error(number, "names must be printable ASCII: " + line)
                continue
            if row.manufacturer_code == 0:
                self.error(number, "manufacturer code 0 is not a code: " + line)
            rows.append(row)
        return rows

    def check_groups(self, rows):
        group_start = {}   # manufacturer name -> line of its first row
        code_owner = {}    # manufacturer code -> first row carrying it
        previous = None
        for row in rows:
            name = row.manufacturer_name
            if previous is None or name != previous.manufacturer_name:
                if name in group_start:
                    self.error(row.line,
                               f'the rows of "{name}" are not contiguous: '
                               f"its group began on line {group_start[name]}")
                else:
                    group_start[name] = row.line
                    if previous is not None and not (
                            group_order_key(previous.manufacturer_name)
                            < group_order_key(name)):
                        self.error(row.line,
                                   f'group "{name}" is out of order: it must '
                                   f'come before "{previous.manufacturer_name}"'
                                   f" (line {group_start[previous.manufacturer_name]})")
            owner = code_owner.setdefault(row.manufacturer_code, row)
            if owner.manufacturer_name != name:
                self.error(row.line,
                           f"manufacturer code 0x{row.manufacturer_code:04X} "
                           f'of "{name}" already belongs to '
                           f'"{owner.manufacturer_name}" (line {owner.line})')
            elif (previous is not None and name == previous.manufacturer_name
                  and row.manufacturer_code != previous.manufacturer_code):
                self.error(row.line,
                           f'"{name}" has two codes, '
                           f"0x{previous.manufacturer_code:04X} and "
                           f"0x{row.manufacturer_code:04X}")
            previous = row

    def check_device_types(self, rows):
        first_line = {}  # expanded device type -> line of its first row
        previous = None
        for row in rows:
            device_type = row.expanded_device_type
            if device_type in first_line:
                is_allowed_copy = (
                    previous is not None and previous.key() == row.key()
                    and row.key() in STORED_TWICE
                    and first_line[device_type] == previous.line)
                if not is_allowed_copy:
                    self.error(row.line,
                               f"expanded device type 0x{device_type:04X} is "
                               f"already on line {first_line[device_type]}; "
                               "only the rows "
                               + ", ".join(sorted(r[2] for r in STORED_TWICE))
                               + " are stored twice, each directly after itself")
            else:
                first_line[device_type] = row.line
            previous = row

    def check_required_rows(self, rows):
        keys = [row.key() for row in rows]
        for required in REQUIRED_ROWS:
            if required not in keys:
                self.error(0, "missing row " + describe(required))
            elif required in STORED_TWICE:
                at = keys.index(required)
                if at + 1 >= len(keys) or keys[at + 1] != required:
                    self.error(rows[at].line, "row " + describe(required)
                               + " must be followed by an identical copy")

    def check(self, text):
        rows = self.parse(text)
        if self.errors:
            return rows
        self.check_groups(rows)
        self.check_device_types(rows)
        self.check_required_rows(rows)
        return rows


def cpp_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def render(rows, csv_name):
    out = [
        f"// Generated from hart/data/{csv_name} by hart/generate_device_table.py.",
        "// Do not edit; change the list and rebuild.",
        "//",
        "// Codes and names: HART Common Tables, Copyright 2024 Battelle Energy",
        "// Alliance, LLC, BSD-3-Clause; see hart/data/LICENSE-common-tables.txt.",
        "",
        '#include "hart/hart_devices.h"',
        "",
        "namespace hart {",
        "namespace {",
        "",
        "constexpr HartDeviceEntry kRows[] = {",
    ]
    for row in rows:
        out.append(
            f"    {{{cpp_string(row.manufacturer_name)}, "
            f"0x{row.manufacturer_code:04X}, {cpp_string(row.device_name)}, "
            f"0x{row.expanded_device_type:04X}}},")
    out += [
        "};",
        "",
        "}  // namespace",
        "",
        "constinit const std::span<const HartDeviceEntry> HartDeviceTable{kRows};",
        "",
        "}  // namespace hart",
        "",
    ]
    return "\n".join(out)


def write_atomically(path, text):
    folder = os.path.dirname(os.path.abspath(path))
    os.makedirs(folder, exist_ok=True)
    handle, temporary = tempfile.mkstemp(dir=folder, prefix=".hart-table-")
    try:
        with os.fdopen(handle, "w", encoding="ascii", newline="\n") as file:
            file.write(text)
        os.replace(temporary, path)
    except BaseException:
        os.unlink(temporary)
        raise


def file_line_of_offset(path, offset):
    with open(path, "rb") as file:
        return file.read()[:offset].count(b"\n") + 1


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("devices_csv")
    parser.add_argument("output_cpp")
    args = parser.parse_args(argv)

    checker = Checker(args.devices_csv)
    try:
        with open(args.devices_csv, "rb") as file:
            text = file.read().decode("ascii")
    except UnicodeDecodeError as error:
        line = file_line_of_offset(args.devices_csv, error.start)
        checker.error(line, "the file must be ASCII only")
        text = None
    except OSError as error:
        checker.error(0, f"cannot read the device list: {error.strerror}")
        text = None

    rows = checker.check(text) if text is not None else []
    if checker.errors:
        for message in checker.errors[:MAX_REPORTED_ERRORS]:
            print(message, file=sys.stderr)
        if len(checker.errors) > MAX_REPORTED_ERRORS:
            print(f"{args.devices_csv}: ... and "
                  f"{len(checker.errors) - MAX_REPORTED_ERRORS} more errors",
                  file=sys.stderr)
        print(f"{args.devices_csv}: the HART device list was refused; "
              "nothing was generated", file=sys.stderr)
        return 1

    write_atomically(args.output_cpp,
                     render(rows, os.path.basename(args.devices_csv)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
