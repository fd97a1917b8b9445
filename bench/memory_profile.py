#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Compare two processes' memory, the program's against the bare Qt
yardstick's, as bench/memory_profile recorded it.

usage: memory_profile.py mappings PELMORA.smaps BARE.smaps   resident kB by mapping
       memory_profile.py heap PELMORA.heap BARE.heap         live heap by what allocated it
"""
import collections
import re
import sys

# The first rule any frame of an allocation's stack matches names it.
HEAP_RULES = [
    ("block diagram: rendered pixmap",
     r"SvgPicture::paintEvent|BarePanel::BarePanel", r"QPixmap::doInit"),
    ("block diagram: SVG parsed and kept", r"QSvgRenderer::load|QSvgHandler", None),
    ("block diagram: rendering (paths, text shaping, glyphs)",
     r"QSvgTinyDocument::draw|QSvgRenderer::render|SvgPicture::paintEvent", None),
    ("lamp pictures", r"lampPicture|CLed", None),
    ("accessibility", r"QAccessible|AtSpi|dbus", None),
    ("fonts (database, engines, shaping, glyph cache)",
     r"QFontDatabase|^Fc[A-Z]|^FT_|^hb_|QFontEngine|QTextEngine::shape|QFontconfig|QFontCache|drawCachedGlyphs"
     r"|alphaPenBlt|QTextureGlyphCache", None),
    ("style (Fusion: pixmap cache, palettes)", r"QFusionStyle|QCommonStyle|QStyle|QPalette", None),
    ("window system (xcb, backing stores, window icons)", r"QXcb|XOpenDisplay|xcb_|xkb|QBackingStore|QWindow::setIcon|QIcon",
     None),
    ("our code: windows built from templates", r"pelmora::TemplateDialog|pelmora::createControl", None),
    ("our code: session, virtual boards, telemetry history",
     r"pelmora::(emu|session|link|hid|telemetry)::|pelmora::(VirtualBackend|ControllerSession|CPelmoraClient|Telemetry)", None),
    ("our code: other", r"pelmora::|^CLI::", None),
    ("Qt widgets, painting, events (other)", r"^Q[A-Z]", None),
    ("shared libraries' start-up", r"_dl_", None),
]


def heap_by_rule(path):
    totals = collections.Counter()
    for line in open(path, errors="replace"):
        stack, _, size = line.rstrip().rpartition(" ")
        if int(size) <= 0:
            continue
        frames = [f for f in reversed(stack.split(";")) if f]
        for name, pattern, also in HEAP_RULES:
            if any(re.search(pattern, f) for f in frames) and (also is None or any(re.search(also, f) for f in frames)):
                totals[name] += int(size)
                break
        else:
            totals["other"] += int(size)
    return totals


def resident_by_mapping(path):
    totals = collections.Counter()
    name = None
    for line in open(path):
        fields = line.split()
        if re.match(r"^[0-9a-f]+-[0-9a-f]+$", fields[0]):
            name = fields[5] if len(fields) > 5 else "[anonymous]"
        elif fields[0] == "Rss:":
            totals[name] += int(fields[1]) * 1024
    return totals


def compare(title, a, b, names, least):
    print(f"| {title} | pelmora | bare Qt | difference |\n|---|---|---|---|")
    for name in names:
        if abs(a[name] - b[name]) >= least or a[name] >= 1 << 20:
            print(f"| {name} | {a[name] / 1024:.0f} kB | {b[name] / 1024:.0f} kB | {(a[name] - b[name]) / 1024:+.0f} kB |")
    ta, tb = sum(a.values()), sum(b.values())
    print(f"| total | {ta / 1024:.0f} kB | {tb / 1024:.0f} kB | {(ta - tb) / 1024:+.0f} kB |")


def main():
    what, mine, bare = sys.argv[1:4]
    if what == "mappings":
        a, b = resident_by_mapping(mine), resident_by_mapping(bare)
        names = sorted(set(a) | set(b), key=lambda n: b[n] - a[n])
        compare("resident, by mapping", a, b, names, 16 * 1024)
    else:
        a, b = heap_by_rule(mine), heap_by_rule(bare)
        compare("live heap, by what allocated it", a, b, [n for n, _, _ in HEAP_RULES] + ["other"], 1)


if __name__ == "__main__":
    main()
