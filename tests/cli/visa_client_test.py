#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Bench clients drive pelmora-cli serve on virtual boards: PyVISA with its
pure-Python back end over a raw socket, as bench scripts do, and a plain
socket with malformed input, each mistake an error in the queue while the
server goes on answering.

usage: visa_client_test.py PELMORA_CLI
"""
import re
import socket
import sys

try:
    import pyvisa
except ImportError as missing:
    sys.exit(f"FAIL: {missing}: this test needs python3-pyvisa and python3-pyvisa-py")

from served import serve

failures = []


def check(what, got, expected):
    """`expected` is the answer, or a pattern it must match whole."""
    ok = expected.fullmatch(got) if isinstance(expected, re.Pattern) else got == expected
    print(f"{'ok' if ok else 'FAIL'}  {what}: {got!r}")
    if not ok:
        failures.append(f"{what}: {got!r}, expected {expected!r}")


def drive_with_pyvisa(port):
    manager = pyvisa.ResourceManager("@py")
    kit = manager.open_resource(f"TCPIP0::127.0.0.1::{port}::SOCKET",
                                read_termination="\n", write_termination="\n")
    kit.timeout = 10000
    check("*IDN?", kit.query("*IDN?"),
          re.compile(r"Morvane,Pelmora 60 GHz kit,RX RX10231 TX TX10232,\d+(\.\d+)*"))
    kit.write("RX:FIELd ifAtten,7")
    check("a field set and read back", kit.query("RX:FIELd? ifAtten"), "7")
    kit.write("KIT:CHANnel WIGIG,1")
    check("the lock verdict on both boards", kit.query("KIT:LOCK?"), '1,"Rx and Tx locked at 60.48 GHz"')
    number = r"-?\d+(\.\d+)?"
    check("the status readouts", kit.query("RX:STATus?"), re.compile(",".join([number] * 9)))
    kit.write("RX:FIELd ifAtten,99")
    check("an error from the queue", kit.query("SYSTem:ERRor?"),
          '-222,"Data out of range;ifAtten is 0 to 15"')
    check("the refused value left the field alone", kit.query("RX:FIELd? ifAtten"), "7")
    check("the queue is empty again", kit.query("SYSTem:ERRor?"), '0,"No error"')
    kit.close()
    manager.close()


def drive_with_plain_socket(port):
    with socket.create_connection(("127.0.0.1", port), timeout=10) as connection:
        lines = connection.makefile("rb")

        def ask(message):
            connection.sendall(message + b"\n")
            return lines.readline().decode("ascii").rstrip("\n")

        for what, sent, error in [
                ("garbage bytes", b"\xff\xfe\x80\x01garbage\n", r'-102,"Syntax error.*'),
                ("NUL bytes", b"\x00\x00\x00\n", r'-102,"Syntax error.*'),
                ("a line over the limit", b"A" * (64 * 1024 + 1) + b"\n", r'-363,"Input buffer overrun.*'),
                ("a line without header", b'"no header",5\n', r'-102,"Syntax error.*'),
                ("an unclosed quote", b'RX:FIELd? "ifAtten\n', r'-102,"Syntax error;a string is not closed"')]:
            connection.sendall(sent)
            check(what, ask(b"SYSTem:ERRor?"), re.compile(error))
            check(f"answering after {what}", ask(b"*OPC?"), "1")


def main():
    with serve(sys.argv[1]) as port:
        drive_with_pyvisa(port)
        drive_with_plain_socket(port)
    for failure in failures:
        print(f"FAIL: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
