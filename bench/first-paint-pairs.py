#!/usr/bin/env python3
"""Starts the window bench of two builds on LOG by turns with a bare Qt window and the second
build's headless bench, RUNS times each (default 15), and prints for each build the median time
from just before its start to the first page painted, the median of its paging's seconds, the
median of the headless paging's seconds, the medians of the pair-by-pair ratios of each build's
window paging to the headless paging, and of the second build's first paint to the first's and
to the bare window's.

    python3 bench/first-paint-pairs.py BEFORE-BUILD AFTER-BUILD LOG [RUNS]

Pin it with taskset to choose the processors; it runs offscreen unless QT_QPA_PLATFORM says
otherwise."""
import os
import statistics
import subprocess
import sys
import time


def start(bench, args):
    """Runs one start of `bench` and returns (first paint ms, paging seconds or None)."""
    begun = time.clock_gettime(time.CLOCK_MONOTONIC) * 1e3
    out = subprocess.run([bench] + args, capture_output=True, text=True, check=True).stdout
    fields = dict(line.split(': ', 1) for line in out.splitlines() if ': ' in line)
    seconds = float(fields['seconds']) if 'seconds' in fields else None
    return float(fields['painted_at_ms']) - begun, seconds


def headless(bench, log):
    """Runs one headless paging of `log` and returns its seconds."""
    out = subprocess.run([bench, 'page', log], capture_output=True, text=True, check=True).stdout
    return float(dict(line.split(': ', 1) for line in out.splitlines())['seconds'])


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    before, after, log = (os.path.join(sys.argv[1], 'bench/bextu_window_bench'),
                          os.path.join(sys.argv[2], 'bench/bextu_window_bench'), sys.argv[3])
    runs = int(sys.argv[4]) if len(sys.argv) == 5 else 15
    os.environ.setdefault('QT_QPA_PLATFORM', 'offscreen')
    rows = {'before': [], 'after': [], 'bare': [], 'headless': []}
    for _ in range(runs):
        rows['headless'].append(headless(os.path.join(sys.argv[2], 'bench/bextu_bench'), log))
        rows['before'].append(start(before, ['--first-paint', log]))
        rows['after'].append(start(after, ['--first-paint', log]))
        rows['bare'].append(start(after, ['--bare-qt']))
    median = statistics.median
    print(f'headless_paging_ms: {median(rows["headless"]) * 1e3:.2f}')
    for name in ('before', 'after'):
        paints = [paint for paint, _ in rows[name]]
        print(f'{name}_first_paint_ms: {median(paints):.2f}')
        if all(s is not None for _, s in rows[name]):
            print(f'{name}_paging_ms: {median(s for _, s in rows[name]) * 1e3:.2f}')
            ratios = [s / h for (_, s), h in zip(rows[name], rows['headless'])]
            print(f'{name}_window_ratio: {median(ratios):.2f}')
    print(f'bare_qt_first_paint_ms: {median(p for p, _ in rows["bare"]):.2f}')
    pairs = list(zip(rows['before'], rows['after'], rows['bare']))
    print(f'after_to_before: {median(a[0] / b[0] for b, a, _ in pairs):.3f}')
    print(f'after_to_bare: {median(a[0] / q[0] for _, a, q in pairs):.3f}')


main()
