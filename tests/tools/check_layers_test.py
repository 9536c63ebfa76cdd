#!/usr/bin/env python3
"""Usage: check_layers_test.py CHECKER FIXTURE

Runs the layer check over the fixture tree, whose files break the README's order at its
bottom, in its middle, at its top and beside a folder of the same line, and requires it to
fail with exactly those faults: none for the includes that keep to the order.  Then over a
tree whose README has no code map, which must fail too."""
import pathlib
import subprocess
import sys
import tempfile

EXPECTED = """\
src/catalog/reaches_up.cpp includes frame/main_menu.h: src/frame/ stands below src/catalog/ in the README's order
src/common/reaches_up.h includes platform/machine.h: src/platform/ stands below src/common/ in the README's order
src/scanner/reaches_across.cpp includes browser/browse_catalog.h: src/browser/ stands beside src/scanner/ in the README's order
src/scanner/reaches_in.cpp includes platform/drives/fat_volume.h, behind the platform's public face
src/screen/reaches_up.cpp includes catalog/catalog.h: src/catalog/ stands below src/screen/ in the README's order
src/unplaced/ is on no line of the code map in README.md
"""


def run(checker, root):
    return subprocess.run([sys.executable, checker, str(root)], capture_output=True, text=True)


def main(checker, fixture):
    failed = False
    result = run(checker, fixture)
    if result.returncode != 1 or result.stdout != EXPECTED:
        print(f"over {fixture}: status {result.returncode}, printed:\n{result.stdout}"
              f"{result.stderr}expected status 1 and:\n{EXPECTED}")
        failed = True
    with tempfile.TemporaryDirectory() as scratch:
        root = pathlib.Path(scratch)
        (root / "src" / "catalog").mkdir(parents=True)
        (root / "src" / "catalog" / "catalog.h").write_text('#include "frame/program.h"\n')
        (root / "README.md").write_text("# No map\n\n    src/catalog/   not under a Code map\n")
        result = run(checker, root)
        if result.returncode != 1 or "gives no layers" not in result.stdout:
            print(f"without a code map: status {result.returncode}, printed:\n{result.stdout}")
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
