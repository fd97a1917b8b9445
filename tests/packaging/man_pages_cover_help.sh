#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every option and command that a program's --help lists is in its man page.
# usage: man_pages_cover_help.sh PROGRAM MAN_PAGE
set -u
program=$1 page=$2
help=$("$program" --help) || { echo "$program --help failed"; exit 1; }
# The page as a reader sees it: roff's escaped dashes are plain dashes there.
text=$(sed 's/\\-/-/g; s/\\f[BIRP]//g' "$page")
missing=0
words=$(grep -oE -- '--[a-z][a-z-]+' <<<"$help" | sort -u)
words+=" "$(awk 'tolower($0) ~ /^subcommands:/ { on = 1; next } on && /^  [a-z]/ { print $1 }' <<<"$help")
for word in $words; do
  if ! grep -qF -- "$word" <<<"$text"; then
    echo "$page does not mention $word"
    missing=1
  fi
done
exit $missing
