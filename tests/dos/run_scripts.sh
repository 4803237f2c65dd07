#!/usr/bin/env bash
# Runs every script of the examples and the golden tests through POPSCRPT in
# one headless DOSBox session, on a VGA adapter (the CGA has no mode 7):
#
#   tests/dos/run_scripts.sh PROGRAMS_DIR WORK_DIR SOURCE_DIR
#
# Script k (from 1) runs as Sk.PWS, with what it printed in WORK_DIR/c/Ok.TXT
# and its errorlevel in WORK_DIR/c/Ek.TXT; WORK_DIR/scripts.txt lists the
# scripts in that order, for the comparison with popwin-script. The command
# lines the runner refuses follow (REFUSEn.TXT, REFUSEn.ST), one a line in
# WORK_DIR/refused.txt.
set -euo pipefail
programs=$1
work=$2
source=$3

rm -rf "$work"
mkdir -p "$work/c" "$work/home"
cp "$programs/POPSCRPT.EXE" "$work/c/"
# DOS batch files have no way to print the errorlevel: STATUS.BAT appends
# it to the file it is given by testing each value in turn.
{
  printf '@echo off\r\n'
  for k in $(seq 0 31); do
    printf 'IF ERRORLEVEL %d IF NOT ERRORLEVEL %d ECHO %d >> %%1\r\n' "$k" $((k + 1)) "$k"
  done
  printf 'IF ERRORLEVEL 32 ECHO 32 or more >> %%1\r\n'
} > "$work/c/STATUS.BAT"

k=0
: > "$work/scripts.txt"
commands=()
for script in "$source"/examples/*.pws "$source"/tests/golden/*.pws; do
  k=$((k + 1))
  cp "$script" "$work/c/S$k.PWS"
  printf '%s\n' "$script" >> "$work/scripts.txt"
  commands+=("POPSCRPT S$k.PWS > O$k.TXT" "CALL STATUS.BAT E$k.TXT")
done

refused=("--svg S1.SVG S1.PWS" "--html=S1.HTM S1.PWS" "--live S1.PWS" "NOSUCH.PWS")
commands+=("POPSCRPT --version > VERSION.TXT")
: > "$work/refused.txt"
for n in "${!refused[@]}"; do
  printf '%s\n' "${refused[$n]}" >> "$work/refused.txt"
  commands+=("POPSCRPT ${refused[$n]} > REFUSE$n.TXT" "CALL STATUS.BAT REFUSE$n.ST")
done

{
  printf '[sdl]\nusescancodes=false\n'
  printf '[dosbox]\nmachine=vgaonly\nmemsize=4\n'
  printf '[cpu]\ncore=normal\ncycles=max\n'
  # No memory manager: the runner switches to protected mode itself, which
  # a virtual-8086 monitor would refuse.
  printf '[dos]\nems=false\nxms=false\numb=false\n'
  printf '[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n'
  printf '[autoexec]\n@echo off\nmount c "%s"\nc:\n' "$work/c"
  printf '%s\n' "${commands[@]}"
  printf 'exit\n'
} > "$work/dosbox.conf"

if ! HOME="$work/home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  timeout 170 dosbox -conf "$work/dosbox.conf" -exit >"$work/dosbox.log" 2>&1; then
  echo "run_scripts: DOSBox failed; its log:" >&2
  cat "$work/dosbox.log" >&2
  exit 1
fi
for n in $(seq 1 "$k"); do
  [[ -s "$work/c/E$n.TXT" ]] || { echo "run_scripts: no status for script $n" >&2; exit 1; }
done
