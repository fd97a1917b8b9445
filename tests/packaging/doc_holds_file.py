#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A page of the documentation shows a file verbatim (an example script it
includes): exits 0 when it does, 1 when it does not.

usage: doc_holds_file.py PAGE FILE
"""
import pathlib
import sys

page, shown = (pathlib.Path(name) for name in sys.argv[1:3])
if shown.read_text().rstrip("\n") not in page.read_text():
    print(f"{page} does not show {shown} verbatim")
    sys.exit(1)
