#!/usr/bin/env python3
"""The benchmarks' figures as ratios against their baselines, medians of one run.

Usage: bench/ratios.py [BUILD_DIR] [REPETITIONS]

Runs build/benchmarks and build/drawnbenchmarks once each (headless, unthrottled,
REPETITIONS repetitions, default 9, the repetitions of a run's benchmarks
interleaved in random order, so that a figure and its baseline share the
machine's slower and faster minutes) and prints every figure beside its baseline
measured in the same run; the whole sessions give the drawn state (the CPU of
the session with every evaluation drawn less that of the one with the
improvements drawn, per drawn state more) against one straightforward
evaluation, and the CPU of recorded sessions against unrecorded ones.
"""
import json
import os
import subprocess
import sys

# (figure, baseline, what the ratio tells)
PAIRS = [
    ("BM_Search/10", "BM_SearchOracle/10", "straightforward search / search, N = 10"),
    ("BM_Search/30", "BM_SearchOracle/30", "straightforward search / search, N = 30"),
    ("BM_Search/99", "BM_SearchOracle/99", "straightforward search / search, N = 99"),
    ("BM_BlockputGlyph/3", "BM_BlockputGlyphPerBit/3", "per-bit blockput / blockput, a glyph, copy"),
    ("BM_BlockputGlyph/4", "BM_BlockputGlyphPerBit/4", "per-bit blockput / blockput, a glyph, XOR"),
    ("BM_FillboxFullScreen", "BM_FillboxFullScreenByRows", "row by row / fillbox, full screen"),
]
GLYPHS = [
    ("BM_AreaLine/1", "BM_AreaLine/0", "every glyph put / glyphs remembered, the \"S =\" line"),
    ("BM_DrawnState", "BM_DrawnStateEveryGlyph", "every glyph put / glyphs remembered, a drawn state"),
]
DRAWN = ("BM_DrawnState", "BM_StraightEvaluation", "a drawn state / one straightforward evaluation, N = 99")
SESSION = "BM_Session/N:{}/recorded:{}/every:{}"
RECORDED = [(10, "recorded / unrecorded session CPU, N = 10"), (99, "recorded / unrecorded session CPU, N = 99")]


def medians(program, repetitions, filt, counters=None):
    env = dict(os.environ, TOLM_VIDEO="none", TOLM_FPS="0")
    out = subprocess.run(
        [program, "--benchmark_format=json", f"--benchmark_repetitions={repetitions}",
         "--benchmark_enable_random_interleaving=true", "--benchmark_report_aggregates_only=true", f"--benchmark_filter={filt}"],
        env=env, check=True, capture_output=True, text=True).stdout
    result = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            result[b["run_name"]] = b["real_time"] * {"ns": 1, "us": 1e3, "ms": 1e6}[b["time_unit"]]
            if counters is not None:
                counters[b["run_name"]] = b
    return result


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    repetitions = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    times = medians(os.path.join(build, "benchmarks"), repetitions, "Search|Blockput|Fillbox")
    times.update(medians(os.path.join(build, "drawnbenchmarks"), repetitions, "."))
    sessions = {}
    medians(os.path.join(build, "benchmarks"), repetitions, "BM_Session", sessions)
    # The run names of the sessions carry /real_time.
    sessions = {k.replace("/real_time", ""): v for k, v in sessions.items()}
    for figure, baseline, what in PAIRS:
        print(f"{what:56} {times[baseline]:12.1f} ns / {times[figure]:10.1f} ns = {times[baseline] / times[figure]:6.1f}")
    for figure, baseline, what in GLYPHS:
        print(f"{what:56} {times[baseline]:12.1f} ns / {times[figure]:10.1f} ns = {times[baseline] / times[figure]:6.1f}")
    figure, baseline, what = DRAWN
    print(f"{what:56} {times[figure]:12.1f} ns / {times[baseline]:10.1f} ns = {times[figure] / times[baseline]:6.1f}")
    every, some = sessions[SESSION.format(99, 0, 1)], sessions[SESSION.format(99, 0, 0)]
    state = (every["cpu_ms"] - some["cpu_ms"]) * 1e6 / (every["drawn"] - some["drawn"])
    print(f"{'a drawn state, whole sessions / a straightforward one':56} "
          f"{state:12.1f} ns / {times[baseline]:10.1f} ns = {state / times[baseline]:6.1f}")
    for n, what in RECORDED:
        rec, bare = sessions[SESSION.format(n, 1, 0)]["cpu_ms"], sessions[SESSION.format(n, 0, 0)]["cpu_ms"]
        print(f"{what:56} {rec:12.1f} ms / {bare:10.1f} ms = {rec / bare:6.2f}")


if __name__ == "__main__":
    main()
