#!/usr/bin/env bash
# Replays the committed corpus of each fuzz target, then fuzzes each for a set
# time, new inputs going to a scratch corpus in the build folder. Any crash,
# sanitizer report, broken guard or timeout fails the run; the input that
# found it is left in fuzz/artifacts/.
#
#   fuzz/run.sh BUILD_DIR SECONDS [JOBS]
#
# JOBS parallel fuzzing processes a target (default 1). At the end each
# target's executions are summed over its processes and printed. FUZZ_TARGETS
# picks targets (default "library script command_line terminal").
set -euo pipefail

build=${1:?usage: fuzz/run.sh BUILD_DIR SECONDS [JOBS]}
seconds=${2:?usage: fuzz/run.sh BUILD_DIR SECONDS [JOBS]}
jobs=${3:-1}
here=$(cd "$(dirname "$0")" && pwd)
artifacts="$here/artifacts"
mkdir -p "$artifacts"

# Options every run shares: a hang guard well above any input's time, the
# default memory limit, and the artifacts kept out of the tree's corpus.
common=(-timeout=30 -rss_limit_mb=2048 "-artifact_prefix=$artifacts/" -print_final_stats=1)

dict_of() {
  if [[ -f "$here/$1.dict" ]]; then echo "-dict=$here/$1.dict"; fi
}

# The committed corpus, and for scripts the examples, which seed it too.
corpora_of() {
  echo "$here/corpus/$1"
  if [[ $1 == script ]]; then echo "$here/../examples"; fi
}

status=0
for target in ${FUZZ_TARGETS:-library script command_line terminal}; do
  binary="$build/fuzz/popwin_${target}_fuzzer"
  mapfile -t corpora < <(corpora_of "$target")
  if [[ ! -x "$binary" ]]; then
    echo "fuzz: $binary is missing" >&2
    exit 1
  fi
  dict=$(dict_of "$target")

  echo "fuzz: replaying $(find "${corpora[@]}" -type f | wc -l) inputs of the $target corpus"
  if ! "$binary" "${common[@]}" -runs=0 "${corpora[@]}" >"$build/fuzz/$target-replay.log" 2>&1; then
    tail -n 40 "$build/fuzz/$target-replay.log" >&2
    echo "fuzz: replaying the $target corpus found a fault" >&2
    status=1
    continue
  fi

  scratch="$build/fuzz/corpus-new/$target"
  logs="$build/fuzz/logs/$target"
  rm -rf "$logs"
  mkdir -p "$scratch" "$logs"
  echo "fuzz: $target for ${seconds}s in $jobs process(es)"
  pids=()
  for ((job = 0; job < jobs; ++job)); do
    # shellcheck disable=SC2086 # $dict is one option or none
    "$binary" "${common[@]}" $dict -max_total_time="$seconds" "$scratch" "${corpora[@]}" \
      >"$logs/$job.log" 2>&1 &
    pids+=($!)
  done
  failed=0
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  executions=$(cat "$logs"/*.log | sed -n 's/^stat::number_of_executed_units: *//p' |
    awk '{ sum += $1 } END { print sum + 0 }')
  echo "fuzz: $target: $executions executions"
  if ((failed)); then
    for log in "$logs"/*.log; do
      if ! grep -q '^stat::number_of_executed_units' "$log" || grep -q 'ERROR\|SUMMARY' "$log"; then
        tail -n 40 "$log" >&2
      fi
    done
    echo "fuzz: $target found a fault; the input is in fuzz/artifacts/" >&2
    status=1
  fi
done
exit "$status"
