#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The completion offers commands, boards, a command's own options and, after "set BOARD", the
# chip's field names.
# usage: completion_completes.sh PELMORA_CLI COMPLETION_SCRIPT
set -u
cli=$1 script=$2
source /usr/share/bash-completion/bash_completion
source "$script"

complete_line() { # words of the line, the last one being completed
  COMP_WORDS=("$cli" "$@")
  COMP_CWORD=$#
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
expect "autoBand=" set rx ""
expect "ifAtten=" set tx if
expect "--json" --js
expect serve se
expect "--listen" serve --li
expect "--max-clients" serve --max
expect "--connect" --con
expect status --connect ""
expect rx --connect 127.0.0.1:5025 status ""
exit $fail
