#!/usr/bin/env bash
# Frames per second of `zarvic video` at 726x555 on a 10,000-vertex animation (the Chinese dragon
# bent and turned by tools/make_animation: 5 keyframes, 5 frames between, 25 frames), with the
# per-frame median of every stage, for each kind of output ("Write" is timed on the thread that
# writes a frame's files while the next frame is made). Figures: docs/PERFORMANCE.md.
# Usage: bench/time_video.sh [RUNS]   (uses build/; run scripts/build first)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
zarvic="$root/build/cli/zarvic"
runs=${1:-3}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

"$root/build/tools/make_animation" "$root/data/models/ChineseDragon-10kv.obj" "$out" >/dev/null
for output in v.mp4 v.gif 'f_%03d.png' 'f_%03d.eps'; do
  for ((i = 0; i < runs; i++)); do
    "$zarvic" video "$out/anim.zv" -o "$out/$output" --size 726x555 --quiet --json > "$out/run$i.json"
  done
  echo "output $output ($runs runs; median run; stage medians per frame in ms)"
  python3 - "$out" "$runs" <<'PY'
import json, sys, statistics
out, runs = sys.argv[1], int(sys.argv[2])
results = [json.load(open(f"{out}/run{i}.json")) for i in range(runs)]
results.sort(key=lambda r: r["seconds"])
r = results[len(results) // 2]
print(f"  frames {r['frames']}  seconds {r['seconds']:.2f}  frames/s {r['frames'] / r['seconds']:.2f}")
for label, s in sorted(r["stage_medians"].items(), key=lambda kv: -kv[1]):
    print(f"  {label:<22} {1000 * s:7.1f}")
PY
done
