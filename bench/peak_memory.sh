#!/usr/bin/env bash
# The headless demo's peak memory after 10 typed lines and after 100,000:
# the same when nothing the demo holds grows with the run. Two measures: the
# maximum resident set size from /usr/bin/time (the median of five runs, as
# it moves by a few dozen KiB from run to run with the address layout), and,
# where heaptrack is installed, the peak heap and the number of allocations,
# which do not move at all.
# Usage: bench/peak_memory.sh path/to/popwin-demo
set -euo pipefail

demo=${1:?usage: $0 path/to/popwin-demo}
runs=5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Lines of 10 to 255 characters, each different, then the line that ends the run.
typed_lines() {
  awk -v n="$1" 'BEGIN {
    words = "the quick brown fox jumps over a lazy dog while windows scroll"
    for (i = 1; i <= n; i++) {
      len = 10 + (i * 37) % 246
      line = "line " i
      while (length(line) < len) line = line " " words
      print substr(line, 1, len)
    }
    print "END"
  }'
}

median_rss_kib() {
  for ((run = 0; run < runs; run++)); do
    /usr/bin/time -v "$demo" <"$work/$1.txt" 2>&1 >/dev/null |
      awk -F': ' '/Maximum resident set size/ { print $2 }'
  done | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

# "peak heap memory consumption: 80.64K" and "calls to allocation functions: 13 (..)"
heap_figures() {
  heaptrack -o "$work/heap-$1" "$demo" <"$work/$1.txt" >/dev/null 2>&1
  heaptrack_print -f "$work"/heap-"$1".* 2>/dev/null |
    awk -F': ' '/^peak heap memory consumption/ { peak = $2 }
                /^calls to allocation functions/ { split($2, n, " "); calls = n[1] }
                END { print peak, calls }'
}

row() {
  printf '%-44s %12s %-3s %12s %-3s %8s %8s  %s\n' "$@"
}

for lines in 10 100000; do typed_lines "$lines" >"$work/$lines.txt"; done

if [[ -x /usr/bin/time ]]; then
  short=$(median_rss_kib 10)
  long=$(median_rss_kib 100000)
  ratio=$(awk -v a="$long" -v b="$short" 'BEGIN { printf "%.3f", a / b }')
  # Within the run-to-run spread of the measure itself.
  met=$(awk -v r="$ratio" 'BEGIN { print (r <= 1.03 ? "yes" : "NO") }')
  row "demo peak RSS, 100000 vs 10 lines" "$long" KiB "$short" KiB "$ratio" "<= 1.03" "$met"
else
  echo "peak RSS: /usr/bin/time is missing (Debian package time); not measured"
fi

if command -v heaptrack >/dev/null && command -v heaptrack_print >/dev/null; then
  read -r shortPeak shortCalls < <(heap_figures 10)
  read -r longPeak longCalls < <(heap_figures 100000)
  same=$([[ "$longPeak" == "$shortPeak" ]] && echo yes || echo NO)
  row "demo peak heap, 100000 vs 10 lines" "$longPeak" "" "$shortPeak" "" "-" "same" "$same"
  same=$([[ "$longCalls" == "$shortCalls" ]] && echo yes || echo NO)
  row "demo allocations, 100000 vs 10 lines" "$longCalls" n "$shortCalls" n "-" "same" "$same"
else
  echo "peak heap: heaptrack is missing (Debian package heaptrack); not measured"
fi
