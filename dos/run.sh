#!/usr/bin/env bash
# Shows the demo (or another of the DOS programs) in a DOSBox window, on the
# CGA adapter whose timing the emulation follows, typed at the keyboard;
# DOSBox closes when the program ends (the demo: END, or Ctrl-Z for the end
# of input).
#
#   dos/run.sh BUILD_DIR [PROGRAM]    PROGRAM: POPDEMO.EXE (the default),
#                                     POPDEMO.COM, POPDESK.EXE
set -euo pipefail
build=$(cd "$1" && pwd)
program=${2:-POPDEMO.EXE}
conf="$build/dos-run.conf"
{
  printf '[dosbox]\nmachine=cga\n'
  # No memory manager: the protected-mode programs switch modes themselves.
  printf '[dos]\nems=false\n'
  printf '[autoexec]\n@echo off\nmount c "%s"\nc:\n%s\nexit\n' "$build" "$program"
} >"$conf"
exec dosbox -conf "$conf" -exit
