#!/usr/bin/env bash
# Usage: install_test.sh BUILD_DIR VERSION MODULE_DIR
# Installs into a fresh prefix and checks that exactly the programs, their modules (in
# MODULE_DIR under the prefix), their manual pages and the README land there, and that the
# installed programs answer from another directory.
set -euo pipefail
build=$1
version=$2
modules=$3
prefix=$(mktemp -d)
elsewhere=$(mktemp -d)
trap 'rm -rf "$prefix" "$elsewhere"' EXIT
fail() { echo "install: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

expected=$(LC_ALL=C sort <<EOF
bin/convert100
bin/convert43
bin/katalox
$modules/archival.so
$modules/pdf.so
$modules/queue-paper.so
share/doc/katalox/README.md
share/man/man1/convert100.1
share/man/man1/convert43.1
share/man/man1/katalox.1
EOF
)
installed=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
[ "$installed" = "$expected" ] || fail "installed files differ:
$(diff <(echo "$expected") <(echo "$installed") || true)"
for program in katalox convert43 convert100; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
done

# Run from a directory that has nothing of the source or build tree, with no terminal.
cd "$elsewhere"
help=$("$prefix/bin/katalox" --help </dev/null) || fail "installed katalox --help failed"
grep -q '^Usage: katalox' <<<"$help" || fail "installed katalox --help printed: $help"
printed=$("$prefix/bin/katalox" --version </dev/null)
[ "$printed" = "katalox $version" ] || fail "--version printed \"$printed\", not \"katalox $version\""
for program in convert43 convert100; do
  printed=$("$prefix/bin/$program" --version </dev/null)
  [ "$printed" = "$program $version" ] || fail "$program --version printed \"$printed\""
  "$prefix/bin/$program" --help </dev/null | grep -q "^Usage: $program" || fail "$program --help"
done
for page in katalox convert43 convert100; do
  head -n 1 "$prefix/share/man/man1/$page.1" | grep -qF "\"katalox $version\"" ||
    fail "$page.1 does not name version $version: $(head -n 1 "$prefix/share/man/man1/$page.1")"
done
[ -z "$(ls -A "$elsewhere")" ] || fail "--help or --version left files behind: $(ls -A "$elsewhere")"
echo "installed: $(tr '\n' ' ' <<<"$installed")"
