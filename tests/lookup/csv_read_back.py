#!/usr/bin/env python3
"""Usage: csv_read_back.py KATALOX

Runs katalox --csv on a small catalogue and reads the output back with Python's csv module,
as a spreadsheet would: quotes, commas, CP437 letters and control bytes in the texts."""
import csv
import io
import os
import struct
import subprocess
import sys
import tempfile


def record(disk, listing, label, comment):
    def text(data, cells):
        return bytes([len(data)]) + data.ljust(cells, b"\0")
    return struct.pack("<h", disk) + text(listing, 40) + text(comment, 40) + text(label, 15)


ENTRIES = [
    (12, b"README  .TXT     512  01/05/92   1:07p ", b"UTILS 1", b""),
    (3, b"CAF\x90    .TXT    2230  07/03/92   4:20p ", b"LETTERS",
     b'menu, "special" prices, caf\x82 cr\x8Ame'),
    (-2, b"AB\x1b\x07    .COM 9999999  02/29/00  11:59p ", b"G\x01\x02", b"line\r\nend,  "),
    (7, b"NOTES   .DOC      ??  13/01/93        ", b"***VQM***", b'"'),
    (0, b"NONAME", b"", b""),
]

EXPECTED = [
    ["disk", "name", "extension", "size", "date", "time", "volume", "comment", "tagged",
     "date_iso"],
    ["12", "README", "TXT", "512", "01/05/92", "1:07p", "UTILS 1", "", "0", "1992-01-05"],
    ["3", "CAFÉ", "TXT", "2230", "07/03/92", "4:20p", "LETTERS",
     'menu, "special" prices, café crème', "0", "1992-07-03"],
    ["-2", "AB←•", "COM", "9999999", "02/29/00", "11:59p", "G☺☻", "line♪◙end,", "0",
     "2000-02-29"],
    ["7", "NOTES", "DOC", "??", "13/01/93", "", "***VQM***", '"', "0", ""],
    ["0", "NONAME", "", "", "", "", "", "", "0", ""],
]


def main():
    katalox = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "VQMkx.dbs"), "wb") as f:
            f.write(b"".join(record(*e) for e in ENTRIES))
        run = subprocess.run([katalox, "--csv"], cwd=work, stdin=subprocess.DEVNULL,
                             capture_output=True, check=False)
        left = sorted(os.listdir(work))
    faults = []
    if run.returncode != 0 or run.stderr:
        faults.append(f"exit {run.returncode}, stderr {run.stderr!r}")
    if left != ["VQMkx.dbs"]:
        faults.append(f"the directory holds {left}")
    raw = run.stdout
    lines = raw.split(b"\r\n")
    if lines[-1] != b"" or len(lines) != len(EXPECTED) + 1 or any(b"\n" in x for x in lines):
        faults.append(f"line ends are not CRLF only: {raw!r}")
    rows = list(csv.reader(io.StringIO(raw.decode("utf-8"), newline=""), strict=True))
    for number, (got, want) in enumerate(zip(rows, EXPECTED)):
        if got != want:
            faults.append(f"row {number}: {got} != {want}")
    if len(rows) != len(EXPECTED):
        faults.append(f"{len(rows)} rows, not {len(EXPECTED)}")
    print("\n".join(faults) or f"{len(rows)} rows read back as written")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
