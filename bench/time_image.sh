#!/usr/bin/env bash
# Median stage timings of `zarvic image --time` over several runs, per model.
# Usage: bench/time_image.sh [RUNS] MODEL.obj...   (uses build/cli/zarvic; run scripts/build first)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
zarvic="$root/build/cli/zarvic"
runs=5
if [[ "${1:-}" =~ ^[0-9]+$ ]]; then runs=$1; shift; fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

for model in "$@"; do
  : > "$out/lines"
  for ((i = 0; i < runs; i++)); do
    start=$(date +%s.%N)
    "$zarvic" image "$model" -o "$out/picture.eps" --time >> "$out/lines"
    end=$(date +%s.%N)
    echo "Whole command Timing : $(echo "$end - $start" | bc)" >> "$out/lines"
  done
  echo "$(basename "$model") ($runs runs, medians in seconds)"
  # Labels in the order they first appear, then the median of each.
  sed 's/ Timing : .*//' "$out/lines" | awk '!seen[$0]++' | while IFS= read -r label; do
    grep -F "$label Timing : " "$out/lines" | sed 's/.* Timing : //' | sort -g > "$out/values"
    n=$(wc -l < "$out/values")
    median=$(awk -v n="$n" '{ v[NR] = $1 } END { print (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2 }' "$out/values")
    printf '  %-22s %.3f\n' "$label" "$median"
  done
done
