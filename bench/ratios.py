#!/usr/bin/env python3
"""The benchmarks' figures as ratios against their baselines, medians of one run.

Usage: bench/ratios.py [BUILD_DIR] [REPETITIONS]

Runs build/benchmarks and build/drawnbenchmarks once each (headless, unthrottled,
REPETITIONS repetitions, default 9) and prints every figure beside its baseline
measured in the same run.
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
DRAWN = ("BM_DrawnState", "BM_StraightEvaluation", "a drawn state / one straightforward evaluation, N = 99")


def medians(program, repetitions, filt):
    env = dict(os.environ, TOLM_VIDEO="none", TOLM_FPS="0")
    out = subprocess.run(
        [program, "--benchmark_format=json", f"--benchmark_repetitions={repetitions}",
         "--benchmark_report_aggregates_only=true", f"--benchmark_filter={filt}"],
        env=env, check=True, capture_output=True, text=True).stdout
    result = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            result[b["run_name"]] = b["real_time"] * {"ns": 1, "us": 1e3, "ms": 1e6}[b["time_unit"]]
    return result


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    repetitions = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    times = medians(os.path.join(build, "benchmarks"), repetitions, "Search|Blockput|Fillbox")
    times.update(medians(os.path.join(build, "drawnbenchmarks"), repetitions, "."))
    for figure, baseline, what in PAIRS:
        print(f"{what:56} {times[baseline]:12.1f} ns / {times[figure]:10.1f} ns = {times[baseline] / times[figure]:6.1f}")
    figure, baseline, what = DRAWN
    print(f"{what:56} {times[figure]:12.1f} ns / {times[baseline]:10.1f} ns = {times[figure] / times[baseline]:6.1f}")


if __name__ == "__main__":
    main()
