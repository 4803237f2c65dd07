#!/usr/bin/env bash
# Runs every DOS case in one headless DOSBox session, on the CGA adapter
# whose retrace timing popwin's emulated CGA follows:
#
#   tests/dos/run_dosbox.sh PROGRAMS_DIR KEYS_DIR WORK_DIR
#
# For each KEYS_DIR/NAME.txt each demo (POPDEMO.EXE in real mode, POPDEMO.COM
# in protected mode) is typed that file on standard input, and SCRDUMP then
# writes what it left in video memory to WORK_DIR/c/NAME.BIN (NAMEC.BIN for
# the .COM); each demo is typed at the console from the keys STUFFKEY puts
# in the BIOS keyboard buffer (CONSOLE.BIN, CONSOLEC.BIN); PACEPROB and
# PACEPM write their counts of status-port reads to WORK_DIR/c/PACE.OUT and
# PACEPM.OUT; the desk is typed tests/dos/desk.txt and leaves its screen in
# WORK_DIR/c/DESK.BIN.
# One session for all of them: DOSBox's start costs more than a case.
set -euo pipefail
programs=$1
keys=$2
work=$3

rm -rf "$work"
mkdir -p "$work/c" "$work/home"
cp "$programs"/{POPDEMO,POPDESK,SCRDUMP,STUFFKEY,PACEPROB}.EXE "$programs"/{POPDEMO,PACEPM}.COM \
  "$work/c/"
cp "$(dirname "$0")/desk.txt" "$work/c/DESK.KEY"

commands=()
for input in "$keys"/*.txt; do
  name=$(basename "$input" .txt | tr '[:lower:]' '[:upper:]')
  cp "$input" "$work/c/$name.TXT"
  commands+=("POPDEMO.EXE < $name.TXT" "SCRDUMP $name.BIN")
  commands+=("POPDEMO.COM < $name.TXT" "SCRDUMP ${name}C.BIN")
done
commands+=("STUFFKEY" "POPDEMO.EXE" "SCRDUMP CONSOLE.BIN" "PACEPROB > PACE.OUT")
commands+=("STUFFKEY" "POPDEMO.COM" "SCRDUMP CONSOLEC.BIN" "PACEPM > PACEPM.OUT")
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
  for dump in "$name.BIN" "${name}C.BIN"; do
    [[ -s "$work/c/$dump" ]] || { echo "run_dosbox: no screen dump $dump" >&2; exit 1; }
  done
done
for produced in CONSOLE.BIN CONSOLEC.BIN PACE.OUT PACEPM.OUT; do
  [[ -s "$work/c/$produced" ]] || { echo "run_dosbox: no $produced" >&2; exit 1; }
done
[[ -s "$work/c/DESK.BIN" ]] || { echo "run_dosbox: no screen dump for the desk" >&2; exit 1; }
