#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Attribute the main thread's time from exec to the first paint of the last
panel, in the program against the bare Qt yardstick, from what
bench/startup_profile recorded: on the CPU by what the sampled stack is
doing, off it by where the thread blocked. Prints each run and the medians.

usage: startup_profile.py WORK_DIR ROUNDS
"""
import collections
import re
import statistics
import sys

SAMPLE_MS = 0.25  # perf record -F 4000

# The first rule a frame of the stack matches names the sample.
CPU_RULES = [
    ("dynamic loading and symbol binding (ld.so)", r"ld-linux-x86-64"),
    ("fonts: fontconfig, FreeType, shaping",
     r"^(Fc|FT_|hb_|TT_)|QFontDatabase|QFontEngine|QFontconfig|QTextEngine::shape|libfontconfig|libfreetype|libharfbuzz"),
    ("block diagram: SVG parse", r"QSvgRenderer::load|QSvgHandler|QSvgTinyDocument::load"),
    ("block diagram: SVG render", r"QSvgTinyDocument::draw|QSvgRenderer::render"),
    ("painting the windows (style, text, backing store)",
     r"paintEvent|QWidgetRepaintManager|drawWidget|QPainter::|QRasterPaintEngine|QStyle|QBackingStore"),
    ("accessibility bridge", r"QAccessible|QSpiAccessible|AtSpi|QDBus"),
    ("windows built from templates",
     r"pelmora::TemplateDialog::TemplateDialog|pelmora::createControl|BarePanel::BarePanel|CtrlDlg::[A-Za-z]*CtrlDlg$"
     r"|CPelmoraDlg::CPelmoraDlg|BarePanels::Windows"),
    ("native windows created and shown",
     r"QWidget::create|QWidgetPrivate::create|QWidgetPrivate::setVisible|QXcbWindow|QWidget::setVisible|ensurePolished"),
    ("our start-up: options, session, virtual boards, state files, journal, locks",
     r"^CLI::|pelmora::(emu|session|link|hid|journal|files|history|telemetry|remote)::|pelmora::(OwnerLocks|Journal|VirtualBackend"
     r"|ControllerSession|CPelmoraClient)|ReadSerialNumber|ReadFirmwareVersion|InitSession"),
    ("Qt/X start-up (QApplication, xcb, input devices)",
     r"QGuiApplicationPrivate::init|QApplicationPrivate::init|QXcb|QCoreApplication::QCoreApplication"
     r"|QApplication::QApplication|QGuiApplication::QGuiApplication|CPelmoraApp::CPelmoraApp|createPlatformIntegration"),
    ("static initialisers", r"_GLOBAL__sub_I|__static_initialization|call_init"),
    ("event loop (other)", r"QEventDispatcher|processEvents|QEventLoop"),
]
WAIT_RULES = [
    ("virtual boards' reply time (steady-clock sleep)", r"nanosleep"),
    ("fsync of the boards' state files", r"fsync"),
    ("X server round trips", r"xcb_|_XReply"),
    ("event loop waiting for an event or timer", r"QEventDispatcher|processEvents"),
    ("waiting for another thread (futex)", r"futex|pthread_cond|QMutex|QWaitCondition|QSemaphore"),
]
PREEMPTED = "preempted (other processes on the cores)"
EVENT = re.compile(r"^(\S.*?)\s+(\d+)\s+([\d.]+):\s+(cpu-clock|sched:sched_switch):(.*)$")
FLUSH = re.compile(r"\s*([\d.]+) Flushing QRegion.*(Rx|Tx)CtrlDlg")


def classify(frames, rules):
    for name, pattern in rules:
        if any(re.search(pattern, frame) for frame in frames):
            return name
    return "other"


def last_first_flush(log):
    seen = {}
    for line in open(log, errors="replace"):
        m = FLUSH.match(line)
        if m and m.group(2) not in seen:
            seen[m.group(2)] = float(m.group(1))
    return max(seen.values())


def events(script, program):
    start = main = None
    found = []
    for line in open(script, errors="replace"):
        if f" exec: {program}:" in line:
            start, main = float(line.split()[2].rstrip(":")), line.split()[1]
            continue
        m = EVENT.match(line)
        if m:
            found.append(dict(tid=m.group(2), t=float(m.group(3)), kind=m.group(4), trace=m.group(5), frames=[]))
        elif line.startswith("\t") and found:
            parts = line.strip().split(None, 1)
            found[-1]["frames"].append(re.sub(r"\s*\(.*$", "", parts[-1]))
            if "ld-linux-x86-64" in line:
                found[-1]["frames"].append("ld-linux-x86-64")
    return start, main, found


def one_run(work, program, index):
    cut = last_first_flush(f"{work}/{program}{index}.log")
    start, main, found = events(f"{work}/{program}{index}.txt", program)
    mine = [e for e in found if e["tid"] == main and start <= e["t"] <= cut]
    on_cpu, off_cpu = collections.Counter(), collections.Counter()
    for i, e in enumerate(mine):
        if e["kind"] == "cpu-clock":
            on_cpu[classify(e["frames"], CPU_RULES)] += SAMPLE_MS
            continue
        until = mine[i + 1]["t"] if i + 1 < len(mine) else cut
        ms = (until - e["t"]) * 1000
        if "prev_state=R" in e["trace"]:
            off_cpu[PREEMPTED] += ms
        else:
            off_cpu[classify(e["frames"], WAIT_RULES)] += ms
    return dict(wall=(cut - start) * 1000, cpu=on_cpu, off=off_cpu)


def table(title, key, names, runs):
    print(f"\n| {title} | pelmora | bare Qt | difference |\n|---|---|---|---|")
    rows = list(names) + ["total"]
    for name in rows:
        value = {p: statistics.median(sum(r[key].values()) if name == "total" else r[key][name] for r in runs[p])
                 for p in runs}
        a, b = value["pelmora"], value["bare_qt_panels"]
        if a >= 0.5 or b >= 0.5:
            print(f"| {name} | {a:.1f} ms | {b:.1f} ms | {a - b:+.1f} ms |")


def main():
    work, rounds = sys.argv[1], int(sys.argv[2])
    runs = {p: [one_run(work, p, i) for i in range(1, rounds + 1)] for p in ("pelmora", "bare_qt_panels")}
    for program, rs in runs.items():
        print(program, "exec to first paint:", [round(r["wall"]) for r in rs],
              "on CPU:", [round(sum(r["cpu"].values())) for r in rs],
              "off CPU:", [round(sum(r["off"].values())) for r in rs], "ms")
    table("main thread on the CPU (medians)", "cpu", [n for n, _ in CPU_RULES] + ["other"], runs)
    table("main thread off the CPU (medians)", "off", [PREEMPTED] + [n for n, _ in WAIT_RULES] + ["other"], runs)
    wall = {p: statistics.median(r["wall"] for r in rs) for p, rs in runs.items()}
    print(f"\nexec to the first paint of the last panel, under perf (medians): pelmora {wall['pelmora']:.0f} ms, "
          f"bare Qt {wall['bare_qt_panels']:.0f} ms")


if __name__ == "__main__":
    main()
