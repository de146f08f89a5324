#!/bin/sh
# Fails when a C++ file of the repository differs from what clang-format makes of it.
set -e
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null 2>&1 || {
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends clang-format
}
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
echo "clang-format: ok"
