#!/bin/sh
# Builds the libFuzzer targets with clang and runs each from its seed corpus in fuzz/corpus/ for
# FUZZ_SECONDS (60) seconds; a crash fails and leaves its reproducer in build-fuzz/crashes/.
set -e
cd "$(dirname "$0")/.."
dpkg -s clang >/dev/null 2>&1 || {
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends clang
}
seconds="${FUZZ_SECONDS:-60}"
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBEXTU_FUZZ=ON -DBEXTU_GUI=OFF -DBEXTU_TESTS=OFF >/dev/null
cmake --build build-fuzz -j"${BEXTU_JOBS:-$(nproc)}"
mkdir -p build-fuzz/crashes
status=0
pids=""
for target in separator codec settings pager utf8 pattern long_line journal; do
  work="build-fuzz/corpus/$target"
  mkdir -p "$work"
  cp -n fuzz/corpus/"$target"/* "$work"/
  ( build-fuzz/fuzz/"$target"_fuzz -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
      -artifact_prefix="build-fuzz/crashes/$target-" "$work" >"build-fuzz/$target.log" 2>&1 \
    && echo "fuzz $target: $(grep -h '^Done' "build-fuzz/$target.log")" ) &
  pids="$pids $!"
done
for pid in $pids; do wait "$pid" || status=1; done
if [ "$status" -ne 0 ]; then
  for log in build-fuzz/*.log; do tail -n 40 "$log"; done
  echo "fuzzing found a crash; reproducers:"
  ls -l build-fuzz/crashes/
fi
exit "$status"
