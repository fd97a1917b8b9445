#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The completion offers commands, boards, a command's own options and, after "set BOARD", the
# chip's field names; the plans, their frequencies and indices after "channel BOARD"; the fault
# kinds of --sim-fault, each one the program takes.
# usage: completion_completes.sh PELMORA_CLI COMPLETION_SCRIPT
set -u
cli=$1 script=$2
source /usr/share/bash-completion/bash_completion
source "$script"

complete_line() { # words of the line, the last one being completed
  # As bash hands them over: split at ':' too, each ':' a word of its own.
  local word
  COMP_WORDS=("$cli")
  for word in "$@"; do
    while [[ $word == *:* ]]; do
      COMP_WORDS+=("${word%%:*}" ":")
      word=${word#*:}
    done
    COMP_WORDS+=("$word")
  done
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="$cli $*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _pelmora_cli
  printf '%s\n' "${COMPREPLY[@]}"
}

fail=0
expect() { # what, the line's words...
  local want=$1
  shift
  if ! complete_line "$@" | grep -qx -- "$want"; then
    echo "completing '$*' does not offer '$want'"
    fail=1
  fi
}
expect status ""
expect defaults de
expect rx status ""
expect both channel ""
expect wigig channel rx ""
expect 60.48 channel both 60.4
expect 3 channel tx 11aj ""
expect 14 channel rx 540 1
expect fields fi
expect "autoBand=" set rx ""
expect "ifAtten=" set tx if
expect "--json" --js
expect serve se
expect "--listen" serve --li
expect "--max-clients" serve --max
expect "--connect" --con
expect status --connect ""
expect rx --connect 127.0.0.1:5025 status ""
expect "--interval" watch ""
expect "--csv" watch --c
expect "--count" --simulate watch --interval 100 --co
expect silent --simulate --sim-fault rx:si
expect rx:denied --simulate --sim-fault ""

# Every fault kind offered is one the program takes.
state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT
for fault in $(complete_line --simulate --sim-fault tx:); do
  "$cli" --simulate --sim-state "$state" --sim-fault "tx:$fault" list >/dev/null 2>&1
  (($? == 2)) && { echo "--sim-fault tx:$fault is offered but refused"; fail=1; }
done
exit $fail
