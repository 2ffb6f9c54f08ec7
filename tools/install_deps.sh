#!/usr/bin/env bash
# Installs with apt-get every Debian package that building, testing, fuzzing and benchmarking the
# project needs. Packages already present are left alone, so a second run costs nothing.
set -euo pipefail

packages=(
  build-essential g++ g++-multilib lib32asan8 lib32ubsan1 cmake ninja-build git
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  libpng-dev libopencv-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  echo "installing: ${missing[*]}"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
