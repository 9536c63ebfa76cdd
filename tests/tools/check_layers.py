#!/usr/bin/env python3
"""Usage: check_layers.py ROOT

Fails when an include runs against the layers that ROOT/README.md gives in its code map.
Each line of the map that begins with src/ folders is a layer, lowest first: a file under
ROOT/src may include headers of its own folder and of the folders on the lines above its
own, but none of a folder on its own line or below it.  A folder of ROOT/src on no line is
a fault too, as is a file outside src/platform/ and the programs' mains that includes a
header of ROOT/internal (the platform's internals)."""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
# A layer line of the code map: four blanks, then "src/a/" or "src/a/, src/b/", ...
LAYER_LINE = re.compile(r"^ {4}(src/\w+/(?:, src/\w+/)*)(?:\s|$)")


def read_layers(readme):
    """The layer of each folder named in the code map: 0 for the first line, and so on."""
    layers = {}
    in_map = False
    for line in readme.read_text(encoding="utf-8").splitlines():
        if line.startswith("## "):
            in_map = line.strip() == "## Code map"
            continue
        match = LAYER_LINE.match(line) if in_map else None
        if not match:
            continue
        rank = len(set(layers.values()))
        for folder in re.findall(r"src/(\w+)/", match.group(1)):
            layers.setdefault(folder, rank)
    return layers


def main(root):
    root = pathlib.Path(root)
    readme = root / "README.md"
    layers = read_layers(readme) if readme.is_file() else {}
    if not layers:
        print(f"{readme} gives no layers: no line of its code map begins with src/ folders")
        return 1
    internal = {p.relative_to(root / "internal").as_posix()
                for p in (root / "internal").rglob("*.h")} if (root / "internal").is_dir() else set()
    faults = []
    unplaced = set()
    for path in sorted((root / "src").rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        rel = path.relative_to(root / "src").as_posix()
        folder = rel.split("/", 1)[0]
        if folder not in layers:
            if folder not in unplaced:
                unplaced.add(folder)
                faults.append(f"src/{folder}/ is on no line of the code map in README.md")
            continue
        is_main = path.name == "main.cpp" or path.name.endswith("_main.cpp")
        for header in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            target = header.split("/", 1)[0]
            if target != folder and target in layers and layers[target] >= layers[folder]:
                where = "beside" if layers[target] == layers[folder] else "below"
                faults.append(f"src/{rel} includes {header}: src/{target}/ stands {where} "
                              f"src/{folder}/ in the README's order")
            if header in internal and folder != "platform" and not is_main:
                faults.append(f"src/{rel} includes {header}, behind the platform's public face")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
