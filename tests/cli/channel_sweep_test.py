#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The documentation's channel sweep runs against pelmora-cli serve on virtual
boards and prints a line per channel of the plan: the verdict, four
temperatures.

usage: channel_sweep_test.py PELMORA_CLI CHANNEL_SWEEP_PY
"""
import re
import subprocess
import sys

from served import serve

EXPECTED = {
    "WIGIG": ["58.32", "60.48", "62.64", "64.80"],
    "11AJ": ["59.94", "61.02", "62.10", "63.18"],
}


def main():
    cli, script = sys.argv[1:3]
    failures = []
    with serve(cli) as port:
        for plan, labels in EXPECTED.items():
            run = subprocess.run(
                [sys.executable, script, f"TCPIP0::127.0.0.1::{port}::SOCKET", "--plan", plan],
                capture_output=True, text=True, timeout=120)
            print(run.stdout, run.stderr, sep="")
            lines = run.stdout.splitlines()
            expected = [re.escape(f"{plan},{index}: Rx and Tx locked at {label} GHz ") +
                        r"\(Rx board \d+ C, BGA \d+ C; Tx board \d+ C, BGA \d+ C\)"
                        for index, label in enumerate(labels)]
            if run.returncode != 0:
                failures.append(f"{plan}: status {run.returncode}")
            if not lines or not lines[0].startswith("Morvane,Pelmora 60 GHz kit,"):
                failures.append(f"{plan}: no identity line first")
            if len(lines) != 1 + len(expected) or not all(
                    re.fullmatch(pattern, line) for pattern, line in zip(expected, lines[1:])):
                failures.append(f"{plan}: the channel lines are not as expected")
    for failure in failures:
        print(f"FAIL: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
