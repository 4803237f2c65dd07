#!/usr/bin/env bash
# Checks that a fresh Debian 12 needs nothing but git and make: builds a
# minbase root with debootstrap, installs git and make in it, clones this
# repository's HEAD into it, and there runs `make run` (headless, its input
# empty) and `make test` as a new user would, as root. Then `make deb`'s
# package goes into a second minbase root, apt bringing only what it
# depends on; the programs run there, and `dpkg -r` takes every file away
# again. Run it by hand, as root, before a change to the set-up is taken; it
# takes a while and needs Debian's mirrors.
#
#   scripts/fresh-check.sh [ROOT]
#
# ROOT (default /var/tmp/popwin-fresh) and ROOT-runtime are made afresh and
# kept afterwards for a look; the log, with each step's time and the root's
# size, goes to ROOT.log. MIRROR picks the mirror, FRESH_DEBS a folder
# debootstrap keeps its packages in between runs.
set -euo pipefail

root="${1:-/var/tmp/popwin-fresh}"
mirror="${MIRROR:-http://deb.debian.org/debian}"
debs="${FRESH_DEBS:-/var/cache/popwin-fresh-debs}"
repo="$(cd "$(dirname "$0")/.." && pwd)"
log="$root.log"

if [[ $(id -u) -ne 0 ]]; then
  echo "fresh-check: run as root (debootstrap, chroot and mounts)" >&2
  exit 2
fi
command -v debootstrap >/dev/null || { echo "fresh-check: debootstrap is missing" >&2; exit 2; }

mounted=()
unmount_all() {
  local at
  for ((at = ${#mounted[@]} - 1; at >= 0; at--)); do
    umount -l "${mounted[at]}" 2>/dev/null || true
  done
}
trap unmount_all EXIT

runtime="$root-runtime"
# A mount left by an interrupted run would be removed with the root.
for point in dev/shm dev/pts proc; do
  if mountpoint -q "$root/$point" 2>/dev/null; then umount -l "$root/$point"; fi
done
rm -rf "$root" "$runtime"
mkdir -p "$root" "$debs"
: >"$log"

step_started=0
step() {
  step_started=$(date +%s)
  echo "== $*" | tee -a "$log"
}
step_done() {
  local seconds=$(($(date +%s) - step_started))
  echo "== done in ${seconds}s; the root holds $(du -sh --exclude=proc "$root" | cut -f1)" |
    tee -a "$log"
}
in_root() {
  in_chroot "$root" "$@"
}
in_chroot() {
  local where="$1"
  shift
  chroot "$where" env -i HOME=/root TERM=xterm-256color LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}

step "debootstrap --variant=minbase bookworm"
debootstrap --variant=minbase --cache-dir="$debs" bookworm "$root" "$mirror" >>"$log" 2>&1
# The sources a Debian 12 installation has, its updates and security too.
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
EOF
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The certificate authorities this site adds to Debian's, as its machines
# have them; ca-certificates takes them in when the set-up installs it.
if compgen -G "/usr/local/share/ca-certificates/*" >/dev/null; then
  cp -r /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
fi
# The second root, for the package, as minbase left it.
cp -a "$root" "$runtime"
step_done

# tmux needs terminals and Chromium shared memory, as on any machine.
mount -t proc proc "$root/proc" && mounted+=("$root/proc")
mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$root/dev/pts" &&
  mounted+=("$root/dev/pts")
mkdir -p "$root/dev/shm"
mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm" && mounted+=("$root/dev/shm")

step "apt-get install git make"
in_root apt-get update -qq >>"$log" 2>&1
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq git make >>"$log" 2>&1
echo "packages installed: $(in_root dpkg-query -W -f='.\n' | wc -l)" | tee -a "$log"
step_done

# The commit itself, carried in as a bundle: what is cloned is what is
# committed, wherever the working tree lies.
step "git clone of $(git -C "$repo" rev-parse --short HEAD)"
git -C "$repo" bundle create "$root/root/popwin.bundle" HEAD >>"$log" 2>&1
in_root git -c advice.detachedHead=false clone -q /root/popwin.bundle /root/popwin >>"$log" 2>&1
step_done

step "make run (headless, no input)"
in_root sh -c 'cd /root/popwin && make run </dev/null' >>"$log" 2>&1
echo "packages installed: $(in_root dpkg-query -W -f='.\n' | wc -l)" | tee -a "$log"
step_done

step "make test"
status=0
in_root sh -c 'cd /root/popwin && make test' >>"$log" 2>&1 || status=$?
echo "packages installed: $(in_root dpkg-query -W -f='.\n' | wc -l)" | tee -a "$log"
grep -E 'tests passed|tests failed' "$log" | tail -1 || true
step_done
if ((status != 0)); then
  echo "fresh-check: make test failed ($status); the log is $log" >&2
  exit 1
fi

step "make deb, and the package in a root with only what it depends on"
in_root sh -c 'cd /root/popwin && make deb' >>"$log" 2>&1
cp "$root"/root/popwin/build/popwin_*.deb "$runtime/root/"
deb="$(basename "$root"/root/popwin/build/popwin_*.deb)"
before=$(in_chroot "$runtime" dpkg-query -W -f='.\n' | wc -l)
in_chroot "$runtime" apt-get update -qq >>"$log" 2>&1
in_chroot "$runtime" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends "/root/$deb" >>"$log" 2>&1
echo "$deb: packages it brought besides itself:" \
  "$(($(in_chroot "$runtime" dpkg-query -W -f='.\n' | wc -l) - before - 1)); Depends:" \
  "$(in_chroot "$runtime" dpkg-query -W -f='${Depends}' popwin)" | tee -a "$log"
version="$(in_chroot "$runtime" popwin-demo --version)"
echo "$version; $(in_chroot "$runtime" popwin-desk --version);" \
  "$(in_chroot "$runtime" popwin-script --version)" | tee -a "$log"
in_chroot "$runtime" sh -c "printf 'hello\\nEND\\n' | popwin-demo" | grep -q 'hello' ||
  { echo "fresh-check: the installed popwin-demo does not run headless" >&2; exit 1; }
# pkg-config, and the curses headers that popwin.pc requires, are what the
# package suggests for building against it.
in_chroot "$runtime" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends pkg-config libncurses-dev >>"$log" 2>&1
modversion="$(in_chroot "$runtime" pkg-config --modversion popwin)"
echo "pkg-config --modversion popwin: $modversion" | tee -a "$log"
if [[ "$version" != "popwin-demo $modversion" ]]; then
  echo "fresh-check: popwin-demo --version and pkg-config disagree" >&2
  exit 1
fi
in_chroot "$runtime" dpkg-query -L popwin >"$runtime.files"
in_chroot "$runtime" dpkg -r popwin >>"$log" 2>&1
left=()
while read -r file; do
  [[ -f "$runtime$file" || -L "$runtime$file" ]] && left+=("$file")
done <"$runtime.files"
if ((${#left[@]})); then
  echo "fresh-check: dpkg -r left ${left[*]}" >&2
  exit 1
fi
echo "dpkg -r popwin removed all $(wc -l <"$runtime.files") paths' files" | tee -a "$log"
step_done
echo "fresh-check: a fresh Debian 12 builds, passes and installs the package; the log is $log"
