#!/usr/bin/env python3
"""Usage: check_package_names.py PACKAGE_LIST FILE...

Fails when a FILE names a Debian package (apt-get/apt install, dpkg-query -W, dpkg -s, a
packages=(...) array) that PACKAGE_LIST lacks, or when a FILE that is a script does not
install through tools/install-packages."""
import re
import sys

NAMING = [
    re.compile(r"\bapt(?:-get)?\s+install\s+([^;&|#\n]*)"),
    re.compile(r"\bdpkg-query\s+-W\s+([^;&|#\n]*)"),
    re.compile(r"\bdpkg\s+-s\s+([^;&|#\n]*)"),
    re.compile(r"\bpackages=\(([^)]*)\)"),
]
PACKAGE = re.compile(r"^[a-z0-9][a-z0-9+.-]+$")


def listed(path):
    with open(path, encoding="utf-8") as f:
        return {line.split("#", 1)[0].strip() for line in f} - {""}


def named(text):
    text = text.replace("\\\n", " ")  # continued lines, as the shell reads them
    for pattern in NAMING:
        for match in pattern.finditer(text):
            for word in match.group(1).split():
                if PACKAGE.match(word):
                    yield word


def main():
    known = listed(sys.argv[1])
    faults = []
    for path in sys.argv[2:]:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        faults += [f"{path} names {name}, which {sys.argv[1]} lacks"
                   for name in named(text) if name not in known]
        if text.startswith("#!") and "tools/install-packages" not in text:
            faults.append(f"{path} does not install its packages through tools/install-packages")
    print("\n".join(faults) or f"every package named is in {sys.argv[1]}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
