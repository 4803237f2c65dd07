#!/usr/bin/env bash
# Installs the Debian packages that a set of commands needs, those that are
# missing and no others; when nothing is missing it asks apt-get nothing.
#
#   scripts/setup.sh SET...
#
# run: `make run`; test: `make test`; bench: `make bench`; format: `make format`;
# deb: `make deb`;
# web: `make web` and the page's browser tests, which also want the node
# packages of package-lock.json; dos: `make dos` and the DOS tests in DOSBox;
# ci: everything .ci/run does. Installing needs root or sudo. Without dpkg
# and apt-get it names what it would want and leaves the rest to the build.
set -euo pipefail

# One entry a set: its packages, and "@name" for every package of another
# set. A feature that needs more adds a set here and calls it from its target.
declare -A sets=(
  [run]="g++ cmake ninja-build make libncurses-dev ncurses-term pkg-config"
  [test]="@run libgtest-dev libbenchmark-dev tmux @web @deb man-db @dos"
  [deb]="@run dpkg-dev file"
  [bench]="@run libbenchmark-dev time"
  [web]="emscripten chromium nodejs npm"
  [format]="clang-format git"
  [dos]="clang g++-multilib dosbox"
  [ci]="@test @format clang libclang-rt-14-dev"
)

usage() {
  echo "usage: scripts/setup.sh SET... (sets: ${!sets[*]})" >&2
  exit 2
}

# The packages of a set, those of the sets it names included.
packages_of() {
  local item
  for item in ${sets[$1]}; do
    if [[ $item == @* ]]; then
      [[ -v sets[${item#@}] ]] || { echo "setup: set $1 names no set ${item#@}" >&2; exit 2; }
      packages_of "${item#@}"
    else
      echo "$item"
    fi
  done
}

# Packages whose command may come from another one: a Node.js from outside
# Debian carries its own npm and conflicts with Debian's.
declare -A command_of=([npm]=npm)

installed() {
  dpkg -s "$1" 2>/dev/null | grep -qx 'Status: install ok installed' && return
  [[ -v command_of[$1] ]] && command -v "${command_of[$1]}" >/dev/null 2>&1
}

(($# > 0)) || usage
wanted=()
for set in "$@"; do
  [[ -v sets[$set] ]] || usage
  mapfile -t -O "${#wanted[@]}" wanted < <(packages_of "$set")
done
mapfile -t wanted < <(printf '%s\n' "${wanted[@]}" | awk '!seen[$0]++')

if ! command -v dpkg >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
  echo "setup: no dpkg and apt-get here; $* wants: ${wanted[*]}" >&2
  exit 0
fi

missing=()
for pkg in "${wanted[@]}"; do
  installed "$pkg" || missing+=("$pkg")
done
if ((${#missing[@]})); then
  as_root=()
  if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "setup: missing ${missing[*]}; install them as root (no sudo here)" >&2
      exit 1
    fi
    as_root=(sudo)
  fi
  echo "setup: installing ${missing[*]}" >&2
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi

if [[ " ${wanted[*]} " == *" nodejs "* ]]; then
  "$(dirname "$0")/../web/node-packages.sh"
fi
