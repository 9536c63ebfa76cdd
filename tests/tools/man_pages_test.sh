#!/usr/bin/env bash
# Usage: man_pages_test.sh KATALOX PAGE...
# Every page formats without a warning from groff, the first (katalox.1) has the usual
# sections, and every switch and exit status that the --help of katalox and of each
# converter lists is described in its page.
set -euo pipefail
katalox=$1
shift
status=0
for page in "$@"; do
  warnings=$(groff -ww -man -Tutf8 -z "$page" 2>&1)
  if [ -n "$warnings" ]; then
    echo "$page: $warnings"
    status=1
  fi
done

page=$1
for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES ENVIRONMENT "EXIT STATUS" EXAMPLES; do
  grep -qx "\.SH \"\?$section\"\?" "$page" || { echo "$page has no $section section"; status=1; }
done
# Every switch and exit status that a program's --help lists is in its page: a switch in
# OPTIONS, a status as a tagged paragraph of EXIT STATUS.
covers() {
  local program=$1 page=$2 options exits switch code
  options=$(sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$page" | sed 's/\\-/-/g')
  for switch in $("$program" --help </dev/null | grep -oE '(^|[ ,|[])(--[a-z-]+|/[a-zA-Z])\b' |
                  tr -d ' ,|[' | sort -u); do
    grep -qF -- "$switch" <<<"$options" || { echo "$page: OPTIONS lacks $switch"; status=1; }
  done
  exits=$(sed -n '/^\.SH EXIT STATUS/,/^\.SH /p' "$page")
  for code in $("$program" --help </dev/null | sed -n '/^Exit status:/,/^$/p' |
                grep -oE '^ +[0-9]+' | tr -d ' '); do
    grep -qx "\.B $code" <<<"$exits" || { echo "$page: EXIT STATUS lacks $code"; status=1; }
  done
}
covers "$katalox" "$page"
# The converters lie beside katalox.
for other in "${@:2}"; do
  program=$(dirname "$katalox")/$(basename "$other" .1)
  if [ -x "$program" ]; then covers "$program" "$other"; else echo "no $program"; status=1; fi
done
[ $status -eq 0 ] && echo "manual pages lint clean; OPTIONS and EXIT STATUS cover each program's --help"
exit $status
