#!/usr/bin/env bash
# Side-by-side pictures of the classic and the default pipeline for docs/examples/.
# Usage: tools/quality_examples.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
zarvic=${1:-$root/build}/cli/zarvic
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for model in bunny cow elephant man; do
  "$zarvic" image "$root/data/models/$model.obj" -o "$tmp/before.png" --difficulty medium \
    --set AppParam.Classic=true
  "$zarvic" image "$root/data/models/$model.obj" -o "$tmp/after.png" --difficulty medium
  /usr/bin/python3 - "$tmp/before.png" "$tmp/after.png" "$root/docs/examples/${model}_before_after.png" <<'PY'
import sys
from PIL import Image
a, b = (Image.open(p).convert('L') for p in sys.argv[1:3])
out = Image.new('L', (a.width + b.width + 10, max(a.height, b.height)), 128)
out.paste(a, (0, 0))
out.paste(b, (a.width + 10, 0))
out.save(sys.argv[3])
PY
done
