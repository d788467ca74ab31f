#!/usr/bin/env bash
# Remakes the window's pictures in docs/GUI.md under a virtual display:
# the window with a model, the property forms beside it, and a generated picture.
# Usage: tools/gui_screenshots.sh [MODEL]   (default: the bunny of the tests)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
model=${1:-$root/data/models/bunny.obj}
gui=$root/build/gui/zarvic-gui
[[ -x $gui ]] || { echo "build zarvic-gui first: scripts/build zarvic-gui" >&2; exit 1; }
cd "$root"
xvfb-run -a -s "-screen 0 1280x800x24" "$gui" --screenshots "$root/docs/gui" "$model"
ls -l "$root/docs/gui"
