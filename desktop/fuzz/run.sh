#!/usr/bin/env bash
# Runs every fuzz target of a fuzzing build for the given seconds, all at once,
# each from its seed corpus (read only: new inputs go to a scratch folder).
# A crash, leak or time-out leaves its input in <build>/fuzz-findings and fails
# the run; copy such an input into the target's corpus once it is fixed.
set -uo pipefail
build=$1
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
findings="$build/fuzz-findings"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$findings"

pids=()
names=()
for seeds in "$here"/corpus/*/; do
  name=$(basename "$seeds")
  mkdir -p "$scratch/$name"
  "$build/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix="$findings/$name-" -print_final_stats=0 "$scratch/$name" "$seeds" \
    > "$scratch/$name.log" 2>&1 &
  pids+=($!)
  names+=("$name")
done

failed=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz ok   ${names[$i]} ($(grep -o 'Done [0-9]* runs' "$scratch/${names[$i]}.log" | tail -1))"
  else
    failed=$((failed + 1))
    echo "fuzz FAIL ${names[$i]}"
    tail -30 "$scratch/${names[$i]}.log"
  fi
done
exit $((failed > 0))
