#!/usr/bin/env bash
# Shows which library operations a fuzz target's corpus reaches: runs every
# input once with -print_coverage and prints, for each public operation of
# the screen and window layers, the edges its inputs covered.
#
#   fuzz/coverage.sh BUILD_DIR TARGET [CORPUS_DIR...]
#
# TARGET is library or script; the corpus defaults to the committed one.
set -euo pipefail

build=${1:?usage: fuzz/coverage.sh BUILD_DIR TARGET [CORPUS_DIR...]}
target=${2:?usage: fuzz/coverage.sh BUILD_DIR TARGET [CORPUS_DIR...]}
shift 2
here=$(cd "$(dirname "$0")" && pwd)
corpora=("$@")
if ((${#corpora[@]} == 0)); then corpora=("$here/corpus/$target"); fi

operations=(PutText PutCentered FillRect PaintRect SaveRect RestoreRect
  ConsoleClear ConsoleLocate ConsoleCursor ConsolePrint ConsoleNewLine ConsoleReadLine UpperCase
  InitWindowTable ResetSession DrawFrame OpenWindow TitleWindow RemoveWindow ClearWindow
  WindowPrintAt WindowCenter WindowLocate WordLength WindowPutText WindowPrint WindowNewLine)

report=$("$build/fuzz/popwin_${target}_fuzzer" -runs=0 -print_coverage=1 "${corpora[@]}" 2>&1 |
  grep -E '^(UN)?COVERED_FUNC: .* popwin::[A-Za-z]+\(')
missing=0
printf '%-18s %s\n' operation "edges covered"
for operation in "${operations[@]}"; do
  line=$(grep -E " popwin::$operation\(" <<<"$report" | head -n 1 || true)
  edges=$(sed -n 's/.*edges: \([0-9]*\/[0-9]*\).*/\1/p' <<<"$line")
  if [[ -z $line || $line == UNCOVERED* ]]; then
    edges="not reached"
    missing=1
  fi
  printf '%-18s %s\n' "$operation" "$edges"
done
exit "$missing"
