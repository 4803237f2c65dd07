#!/usr/bin/env bash
# The headless demo's peak memory (maximum resident set size) after 10 typed
# lines and after 100,000: the same when nothing the demo holds grows with
# the run. Usage: bench/peak_memory.sh path/to/popwin-demo
set -euo pipefail

demo=${1:?usage: $0 path/to/popwin-demo}
if [[ ! -x /usr/bin/time ]]; then
  echo "peak memory: /usr/bin/time is missing (Debian package time); not measured"
  exit 0
fi

# Lines of 10 to 255 characters, each different, then the line that ends the run.
typed_lines() {
  awk -v n="$1" 'BEGIN {
    words = "the quick brown fox jumps over a lazy dog while windows scroll"
    for (i = 1; i <= n; i++) {
      line = "line " i
      while (length(line) < 10 + (i * 37) % 246) line = line " " words
      print substr(line, 1, 10 + (i * 37) % 246)
    }
    print "END"
  }'
}

peak_kib() {
  typed_lines "$1" | /usr/bin/time -v "$demo" 2>&1 >/dev/null |
    awk -F': ' '/Maximum resident set size/ { print $2 }'
}

short=$(peak_kib 10)
long=$(peak_kib 100000)
ratio=$(awk -v a="$long" -v b="$short" 'BEGIN { printf "%.3f", a / b }')
met=$([[ "$long" -le "$short" ]] && echo yes || echo NO)
printf '%-44s %12s KiB %12s KiB %8s %8s  %s\n' "headless demo peak memory, 100000 vs 10 lines" \
  "$long" "$short" "$ratio" "<= 1.00" "$met"
