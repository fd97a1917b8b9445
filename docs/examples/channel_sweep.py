#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Sweep every channel of a plan on both boards of a Pelmora kit, through the
remote-control port of pelmora --remote or pelmora-cli serve, and print for
each channel the lock verdict and both boards' temperatures.

usage: channel_sweep.py [RESOURCE] [--plan WIGIG|11AJ|540|500]
"""
import argparse
import sys

import pyvisa


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("resource", nargs="?", default="TCPIP0::127.0.0.1::5025::SOCKET",
                        help="the port's VISA resource (default %(default)s)")
    parser.add_argument("--plan", default="WIGIG", choices=["WIGIG", "11AJ", "540", "500"],
                        help="the channel plan to sweep (default %(default)s)")
    args = parser.parse_args()

    # "@py" is pyvisa-py, VISA in pure Python; leave it out to use an installed VISA library.
    kit = pyvisa.ResourceManager("@py").open_resource(
        args.resource, read_termination="\n", write_termination="\n")
    kit.timeout = 10000  # ms: the lock check watches the boards for a second or two
    print(kit.query("*IDN?"))
    kit.write("*CLS")

    all_locked = True
    index = 0
    while True:
        kit.write(f"KIT:CHANnel {args.plan},{index}")
        error = kit.query("SYSTem:ERRor?")
        if error.startswith("-222,"):  # data out of range: past the plan's last channel
            break
        if not error.startswith("0,"):
            sys.exit(f"KIT:CHANnel {args.plan},{index}: {error}")
        locked, verdict = kit.query("KIT:LOCK?").split(",", 1)  # 1,"Rx and Tx locked at 60.48 GHz"
        verdict = verdict.strip('"')
        rx_board, rx_bga = kit.query("RX:STATus:TEMPerature?").split(",")
        tx_board, tx_bga = kit.query("TX:STATus:TEMPerature?").split(",")
        print(f"{args.plan},{index}: {verdict} "
              f"(Rx board {rx_board} C, BGA {rx_bga} C; Tx board {tx_board} C, BGA {tx_bga} C)")
        all_locked = all_locked and locked == "1"
        index += 1
    kit.close()
    return 0 if all_locked else 1


if __name__ == "__main__":
    sys.exit(main())
