#!/usr/bin/env bash
# Sets up the machine, builds the optimised program and runs it on a program
# file (the sample in examples/ by default).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
program="${1:-examples/hello.prg}"
exec ./build/release/korvan "$program"
