#!/bin/sh
# Kills large saves and appends (to an existing and to a new file) with SIGKILL at random moments of their writing, and checks after
# each kill that the file written holds exactly its old or its whole new contents and that nothing
# but the file (and, for a save, its backup) is left in its folder, or else a hidden staging file
# that the next save there removes.
# Usage: sh scripts/kill-loop.sh [build folder] [runs of each]   (default build-release, 40)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build-release}
runs=${2:-40}
bench="$build/bench/bextu_bench"
if [ ! -x "$bench" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBEXTU_GUI=OFF -DBEXTU_TESTS=OFF
  cmake --build "$build" --target bextu_bench -j"$(nproc)"
fi

work=$(mktemp -d /tmp/bextu-kill-loop.XXXXXX)
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM
# The bench keeps its page file in a folder of its own under TMPDIR, which a kill leaves behind.
mkdir "$work/tmp"
"$bench" make-log "$work/big.log" 5000
printf 'From old\r\nold contents\r\n' >"$work/old.log"
cat "$work/old.log" "$work/big.log" >"$work/appended.log"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Runs `bench MODE big.log out/out.log` over a fresh copy of old.log (none for an append to a new
# file), its report in `report`; with a delay in seconds, kills it that long after the command
# starts. Prints the run's milliseconds.
run() {
  rm -rf "$work/out" "$work/tmp"/*
  mkdir "$work/out"
  [ "$1" = new ] || cp "$work/old.log" "$work/out/out.log"
  start=$(now_ms)
  command=$1
  [ "$1" = new ] && command=append
  TMPDIR="$work/tmp" "$bench" "$command" "$work/big.log" "$work/out/out.log" >"$work/report" 2>&1 &
  pid=$!
  if [ -n "${2:-}" ]; then
    # The bench reports the pages when the paging is done and the command starts.
    until grep -q '^pages:' "$work/report" || ! kill -0 "$pid" 2>/dev/null; do sleep 0.002; done
    sleep "$2"
    kill -KILL "$pid" 2>/dev/null || true
  fi
  wait "$pid" 2>/dev/null || true
  echo $(($(now_ms) - start))
}

failed=0
# save and append over an existing file, and append to a new one ("new").
for mode in save append new; do
  new="$work/big.log"
  [ "$mode" = append ] && new="$work/appended.log"
  # A run without a kill gives the command's seconds, which set the span of the delays: the
  # kills fall in the command and a little after its end.
  whole=$(run "$mode")
  cmp -s "$work/out/out.log" "$new" || { echo "kill-loop: $mode without a kill is wrong" >&2; exit 1; }
  span=$(awk '$1 == "seconds:" { printf "%d", $2 * 1000 }' "$work/report")
  old=0
  whole_new=0
  removed=0
  i=0
  while [ "$i" -lt "$runs" ]; do
    i=$((i + 1))
    delay=$(awk -v seed="$i$whole" -v span="$span" \
      'BEGIN { srand(seed); printf "%.3f", 1.2 * span * rand() / 1000 }')
    run "$mode" "$delay" >/dev/null
    if [ "$mode" = new ] && [ ! -e "$work/out/out.log" ]; then
      old=$((old + 1))
    elif [ "$mode" != new ] && cmp -s "$work/out/out.log" "$work/old.log"; then
      old=$((old + 1))
    elif cmp -s "$work/out/out.log" "$new"; then
      whole_new=$((whole_new + 1))
    else
      echo "kill-loop: $mode killed ${delay}s in left a torn file" >&2
      failed=1
    fi
    if [ -f "$work/out/out.BAK" ] && ! cmp -s "$work/out/out.BAK" "$work/old.log"; then
      echo "kill-loop: $mode killed ${delay}s in left a wrong backup" >&2
      failed=1
    fi
    # A kill between the naming of the new contents and their rename can leave them under a
    # hidden staging name of fixed length, which the next save in the folder removes; anything
    # else left is a fault.
    staged=""
    left=""
    for f in "$work/out"/* "$work/out"/.[!.]*; do
      [ -e "$f" ] || continue
      case "${f##*/}" in
        out.log | out.BAK) ;;
        .~bexTU.????????????) staged="$staged ${f##*/}" ;;
        *) left="$left ${f##*/}" ;;
      esac
    done
    if [ -n "$left" ]; then
      echo "kill-loop: $mode killed ${delay}s in left:$left" >&2
      failed=1
    fi
    if [ -n "$staged" ]; then
      TMPDIR="$work/tmp" "$bench" save "$work/big.log" "$work/out/out.log" >/dev/null 2>&1
      for name in $staged; do
        if [ -e "$work/out/$name" ]; then
          echo "kill-loop: $mode killed ${delay}s in left $name, which the next save kept" >&2
          failed=1
        fi
      done
      removed=$((removed + 1))
    fi
  done
  echo "kill-loop: $mode: $runs kills in a run of $whole ms (the command $span ms):" \
    "$old old (for new: no file), $whole_new new, $removed staging files removed by the next save"
done
exit "$failed"
