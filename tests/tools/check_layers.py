#!/usr/bin/env python3
"""Usage: check_layers.py ROOT

Fails when an include runs against the layers: a file under ROOT/src outside src/frame/
that includes the frame, or a file under ROOT/src outside src/platform/ and the programs'
mains that includes a header of ROOT/internal (the platform's internals)."""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def main(root):
    root = pathlib.Path(root)
    internal = {p.relative_to(root / "internal").as_posix()
                for p in (root / "internal").rglob("*.h")} if (root / "internal").is_dir() else set()
    faults = []
    for path in sorted((root / "src").rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        rel = path.relative_to(root / "src").as_posix()
        is_main = path.name == "main.cpp" or path.name.endswith("_main.cpp")
        for header in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            if header.startswith("frame/") and not rel.startswith("frame/"):
                faults.append(f"src/{rel} includes {header}: nothing below the frame may")
            if header in internal and not rel.startswith("platform/") and not is_main:
                faults.append(f"src/{rel} includes {header}, behind the platform's public face")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
