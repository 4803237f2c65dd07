#!/usr/bin/env bash
# Shows the demo in a DOSBox window, on the CGA adapter whose timing the
# emulation follows, typed at the keyboard; DOSBox closes when the demo
# ends (END, or Ctrl-Z for the end of input).
#
#   dos/run.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
conf="$build/dos-run.conf"
{
  printf '[dosbox]\nmachine=cga\n'
  printf '[autoexec]\n@echo off\nmount c "%s"\nc:\nPOPDEMO\nexit\n' "$build"
} >"$conf"
exec dosbox -conf "$conf" -exit
