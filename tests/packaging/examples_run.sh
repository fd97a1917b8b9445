#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every pelmora-cli example of the README and the man page runs and succeeds,
# on virtual boards in a directory of the test's own: device commands get
# --simulate and a state directory of their own, a serve listens on a free
# port, and --connect reaches that serve, whatever address the example names.
# A serve example runs in the background (&), before the examples that
# connect to it, and ends with status 0 on SIGTERM.
# usage: examples_run.sh PELMORA_CLI README MAN_PAGE [PAGE.md...]
set -u
cli=$1 readme=$2 page=$3
shift 3
pages=("$readme" "$@")
work=$(mktemp -d /tmp/pelmora-examples.XXXXXX)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
# The change journal the examples write stays here too.
export XDG_STATE_HOME=$work/state

# The man page's EXAMPLES as a reader sees them, rendered as man renders
# them (a dash the renderer turns into another character fails here as it
# fails a reader who copies it), then the lines of the README's (and the
# other pages') code blocks that start with the program (synopsis lines,
# with their placeholders in capitals, are no examples).
examples() {
  LC_ALL=C.UTF-8 groff -man -Tutf8 -P-cbou -rLL=300n "$page" | sed -n '/^EXAMPLES/,/^[A-Z]/{/^ /p}' | sed 's/^ *//'
  awk '/^```/ { inside = !inside; next } inside' "${pages[@]}" | sed 's/^ *//' |
    grep -E '^pelmora-cli ' | grep -vE '[A-Z]{3,}'
}

# The address in the serve's ready line, once it is there.
served_address() {
  local i
  for ((i = 0; i < 100; i++)); do
    [[ -s $work/serve.out ]] && break
    sleep 0.1
  done
  sed -n 's/^listening on //p' "$work/serve.out"
}

pelmora-cli() {
  local words=() word skip=0 connect=0 serve=0 simulated=0
  for word in "$@"; do
    if ((skip)); then
      skip=0
      [[ $word == *:* ]] && continue # the address --connect names; otherwise the command
    fi
    case $word in
    --connect | --connect=*) connect=1 skip=$([[ $word == --connect ]] && echo 1 || echo 0) ;;
    --listen) skip=1 ;;
    --listen=*) ;;
    --simulate | --simulate=*) simulated=1 words+=("$word") ;;
    serve) serve=1 words+=("$word") ;;
    *) words+=("$word") ;;
    esac
  done
  if ((connect)); then
    local address
    address=$(served_address)
    [[ -n $address ]] || { echo "no serve example runs before this one"; return 1; }
    "$cli" --connect "$address" "${words[@]}"
    return
  fi
  ((simulated)) || words+=(--simulate)
  if ((serve)); then
    # Only ever in the background: the job becomes the serve, which kill stops.
    exec "$cli" "${words[@]}" --sim-state "$work/served-$BASHPID" --listen 127.0.0.1:0 >"$work/serve.out"
  fi
  "$cli" "${words[@]}" --sim-state "$work/local"
}

fail=0
while IFS= read -r example; do
  example=${example%%#*}
  echo "\$ $example"
  if [[ $example =~ pelmora-cli.*\ serve && $example != *"&"* ]]; then
    echo "a serve example must run in the background (&)"
    fail=1
    continue
  fi
  eval "$example" </dev/null || { echo "failed: $example"; fail=1; }
done < <(examples)
for job in $(jobs -p); do
  kill "$job" 2>/dev/null
  wait "$job" || { echo "a serve ended with status $? on SIGTERM"; fail=1; }
done
exit $fail
