#!/bin/sh
# Holds the #include "dir/..." lines of src/ to the layer order in scripts/layers.txt.
# With --graph it prints the folders' include graph in Graphviz's dot language instead.
set -e
cd "$(dirname "$0")/.."
if [ "$1" = "--graph" ]; then
  find src -name '*.h' -o -name '*.cpp' | sort | xargs grep -H '^#include "[a-z_]*/' |
    sed 's|^src/\([a-z_]*\)/[^:]*:#include "\([a-z_]*\)/.*|\1 \2|' | sort -u |
    awk 'BEGIN { print "digraph includes {" } $1 != $2 { print "  " $1 " -> " $2 ";" }
         END { print "}" }'
  exit 0
fi
find src -name '*.h' -o -name '*.cpp' | sort | xargs grep -Hn '^#include "[a-z_]*/' | awk '
  FNR == NR {
    if ($0 ~ /^#/ || NF == 0) next
    ++rank
    for (i = 1; i <= NF; ++i) layer[$i] = rank
    next
  }
  {
    split($1, where, ":"); split(where[1], path, "/"); from = path[2]
    to = $0; sub(/^[^"]*"/, "", to); sub(/\/.*/, "", to)
    if (!(from in layer)) { print where[1] ": folder src/" from " is not in scripts/layers.txt"; bad = 1; next }
    if (!(to in layer)) { print where[1] ":" where[2] ": includes " to "/, which is not in scripts/layers.txt"; bad = 1; next }
    if (from != to && layer[to] >= layer[from]) {
      print where[1] ":" where[2] ": " from "/ may not include " to "/"; bad = 1
    }
  }
  END { if (bad) exit 1; print "include layers: ok" }
' scripts/layers.txt -
