#!/bin/sh
# Pages LOG headless and in the real windows by turns, RUNS times each (default 9), and prints the
# median seconds of each, their ratio and the highest peak memory of each.
#   sh bench/window-ratio.sh BUILD-DIR LOG [RUNS]
set -e
[ $# -ge 2 ] || { echo "usage: $0 BUILD-DIR LOG [RUNS]" >&2; exit 2; }
bench="$1/bench"
log="$2"
runs="${3:-9}"
out=$(mktemp)
trap 'rm -f "$out"' EXIT
i=0
while [ "$i" -lt "$runs" ]; do
  "$bench/bextu_bench" page "$log" | sed 's/^/headless /' >>"$out"
  QT_QPA_PLATFORM=offscreen "$bench/bextu_window_bench" "$log" 2>/dev/null | sed 's/^/window /' >>"$out"
  i=$((i + 1))
done
median() {
  grep "^$1 seconds:" "$out" | awk '{print $3}' | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'
}
peak() {
  grep "^$1 peak_rss_kb:" "$out" | awk '{print $3}' | sort -n | tail -n 1
}
headless=$(median headless)
window=$(median window)
echo "headless_seconds: $headless"
echo "window_seconds: $window"
echo "window_ratio: $(awk -v w="$window" -v h="$headless" 'BEGIN {printf "%.2f", w / h}')"
echo "headless_peak_rss_kb: $(peak headless)"
echo "window_peak_rss_kb: $(peak window)"
