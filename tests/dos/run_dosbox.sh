#!/usr/bin/env bash
# Runs every DOS case in one headless DOSBox session, on the CGA adapter
# whose retrace timing popwin's emulated CGA follows:
#
#   tests/dos/run_dosbox.sh PROGRAMS_DIR KEYS_DIR WORK_DIR
#
# For each KEYS_DIR/NAME.txt the demo is typed that file on standard input,
# and SCRDUMP then writes what it left in video memory to WORK_DIR/c/NAME.BIN;
# the demo is typed at the console from the keys STUFFKEY puts in the BIOS
# keyboard buffer (CONSOLE.BIN); PACEPROB writes its count of status-port
# reads to WORK_DIR/c/PACE.OUT; the desk is typed tests/dos/desk.txt and
# leaves its screen in WORK_DIR/c/DESK.BIN.
# One session for all of them: DOSBox's start costs more than a case.
set -euo pipefail
programs=$1
keys=$2
work=$3

rm -rf "$work"
mkdir -p "$work/c" "$work/home"
cp "$programs"/{POPDEMO,POPDESK,SCRDUMP,STUFFKEY,PACEPROB}.EXE "$work/c/"
cp "$(dirname "$0")/desk.txt" "$work/c/DESK.KEY"

commands=()
for input in "$keys"/*.txt; do
  name=$(basename "$input" .txt | tr '[:lower:]' '[:upper:]')
  cp "$input" "$work/c/$name.TXT"
  commands+=("POPDEMO < $name.TXT" "SCRDUMP $name.BIN")
done
commands+=("STUFFKEY" "POPDEMO" "SCRDUMP CONSOLE.BIN" "PACEPROB > PACE.OUT")
commands+=("POPDESK < DESK.KEY" "SCRDUMP DESK.BIN")

{
  printf '[sdl]\nusescancodes=false\n'
  printf '[dosbox]\nmachine=cga\nmemsize=4\n'
  printf '[cpu]\ncore=normal\ncycles=max\n'
  # No memory manager: POPDESK switches to protected mode itself.
  printf '[dos]\nems=false\nxms=false\numb=false\n'
  printf '[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n'
  printf '[autoexec]\n@echo off\nmount c "%s"\nc:\n' "$work/c"
  printf '%s\n' "${commands[@]}"
  printf 'exit\n'
} > "$work/dosbox.conf"

# No display and no sound device; HOME of its own, where DOSBox writes its
# default configuration.
if ! HOME="$work/home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  timeout 120 dosbox -conf "$work/dosbox.conf" -exit >"$work/dosbox.log" 2>&1; then
  echo "run_dosbox: DOSBox failed; its log:" >&2
  cat "$work/dosbox.log" >&2
  exit 1
fi
for input in "$keys"/*.txt; do
  name=$(basename "$input" .txt | tr '[:lower:]' '[:upper:]')
  [[ -s "$work/c/$name.BIN" ]] || { echo "run_dosbox: no screen dump for $name" >&2; exit 1; }
done
[[ -s "$work/c/CONSOLE.BIN" ]] || { echo "run_dosbox: no screen dump for the console" >&2; exit 1; }
[[ -s "$work/c/PACE.OUT" ]] || { echo "run_dosbox: PACEPROB wrote nothing" >&2; exit 1; }
[[ -s "$work/c/DESK.BIN" ]] || { echo "run_dosbox: no screen dump for the desk" >&2; exit 1; }
