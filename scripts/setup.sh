#!/usr/bin/env bash
# Installs, when missing, the Debian packages that building and testing need.
# Run as root (CI and the developer machines are); otherwise prints the command to run.
set -euo pipefail

packages=(
  cmake make g++ python3 python3-pefile
  libgtest-dev libgmock-dev libbenchmark-dev libstb-dev
  zlib1g-dev libz-mingw-w64-dev                                         # the saved files' CRC-32
  g++-mingw-w64-i686 g++-mingw-w64-i686-posix binutils-mingw-w64-i686  # posix: the 32-bit unit suite
  wine wine32:i386
  sox ffmpeg
  sound-theme-freedesktop sound-icons  # real recordings for the encoder corpus (bench/ima_recordings.py)
  clang libclang-rt-14-dev  # the sanitized build: clang 14, its sanitizer and libFuzzer runtimes
  xvfb xdotool imagemagick  # the play window's test: a virtual display, X events, screenshots
  clang-format              # the layout of the C++ files (.clang-format)
  inotify-tools             # make watch: rebuild an ornament when its folder changes
)

# One query for every installed package (this runs before every make), then a look-up each.
native_arch=$(dpkg --print-architecture)
declare -A installed
while read -r name arch status; do
  [ "$status" = "ii" ] && installed[$name:$arch]=1
done < <(dpkg-query -W -f='${Package} ${Architecture} ${db:Status-Abbrev}\n' 2>/dev/null)
missing=()
for p in "${packages[@]}"; do
  name=${p%:*} arch=$native_arch
  [[ $p == *:* ]] && arch=${p#*:}
  [ -n "${installed[$name:$arch]:-}" ] || [ -n "${installed[$name:all]:-}" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

needs_i386=0
for p in "${missing[@]}"; do [[ $p == *:i386 ]] && needs_i386=1; done

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Run as root:" >&2
  [ $needs_i386 -eq 1 ] && echo "  dpkg --add-architecture i386" >&2
  echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
if [ $needs_i386 -eq 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
