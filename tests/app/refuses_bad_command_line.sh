#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A command line pelmora refuses ends it with status 2 and the reason on
# stderr, also where no person could see a message box (offscreen): it must
# not wait for one.
# usage: refuses_bad_command_line.sh PROGRAM
set -u
program=$1
failed=0
# refused EXPECTED-MESSAGE ARGUMENTS...
refused() {
  local expected=$1
  shift
  local err status
  err=$(QT_QPA_PLATFORM=offscreen timeout 60 "$program" "$@" 2>&1 >/dev/null)
  status=$?
  if [ "$status" -ne 2 ] || ! grep -qF -- "pelmora: $expected" <<<"$err"; then
    echo "pelmora $*: exit status $status (expected 2), stderr:"
    echo "$err"
    failed=1
  fi
}
# Left to Qt, which does not know it either.
refused "The following argument was not expected: --bogus" --bogus
# Refused by our own parser, before the window system starts.
refused "--max-clients: Value 0 not in range 1 to 64" --remote --max-clients 0
refused "--allow needs --remote" --allow 10.0.0.0/8
refused "--theme: 'purple' is not a theme (system, light or dark)" --theme purple
# Refused as the session opens.
refused "--sim-fault names rx but no rx board is simulated" --simulate=tx --sim-fault rx:silent
exit $failed
