# SPDX-License-Identifier: MIT
"""pelmora-cli serve on virtual boards, for the tests of clients nobody here
wrote: a state directory of its own, a free loopback port, stopped with
SIGTERM, which it must end on with status 0."""
import contextlib
import select
import signal
import subprocess
import tempfile

DEADLINE_S = 10


@contextlib.contextmanager
def serve(cli, *options):
    """Yields the port the serve listens on."""
    with tempfile.TemporaryDirectory() as state:
        process = subprocess.Popen(
            [cli, "serve", "--simulate", "--sim-state", state, "--listen", "127.0.0.1:0", *options],
            stdout=subprocess.PIPE, text=True)
        try:
            ready, _, _ = select.select([process.stdout], [], [], DEADLINE_S)
            line = process.stdout.readline() if ready else ""
            if not line.startswith("listening on 127.0.0.1:"):
                raise AssertionError(f"no ready line from the serve, got {line!r}")
            yield int(line.rsplit(":", 1)[1])
        finally:
            process.send_signal(signal.SIGTERM)
            status = process.wait(DEADLINE_S)
        if status != 0:
            raise AssertionError(f"the serve ended with status {status} on SIGTERM")
