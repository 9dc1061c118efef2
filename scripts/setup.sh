#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the benchmarks
# need. Does nothing when all of them are present; uses sudo when not root.
set -euo pipefail

packages=(
  cmake ninja-build ccache g++ pkg-config
  libopenblas-openmp-dev liblapack-dev liblapacke-dev
  zlib1g-dev libminizip-dev libjsoncpp-dev libhpdf-dev libshp-dev
  libgtest-dev libgmock-dev libbenchmark-dev r-mathlib
  libhowardhinnant-date-dev tzdata libedit-dev
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
