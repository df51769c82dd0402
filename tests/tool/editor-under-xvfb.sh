#!/usr/bin/env bash
# usage: tests/tool/editor-under-xvfb.sh [OUT_DIR]
# Drives the tool build under Xvfb with real pointer and key events: places a wall, saves the map, and on later
# starts drags a second wall over the taken cell (marker red) and onto a free one (marker green), places it,
# saves, and starts once more to find both loaded. Each start saves its last frame as a PNG in OUT_DIR; look at
# them: taken.png shows the red marker, free.png the green one, loaded.png both walls. Needs xvfb-run and xdotool.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tool=$root/build/release/bin/orvane-tool
out=${1:-$(mktemp -d "${TMPDIR:-/tmp}/orvane-editor.XXXXXX")}
mkdir -p "$out"
home=$out/home
rm -rf "$home"

# One start of the tool. The steps run inside the display; the last frame goes to $out/$1.png.
session() {
    local name=$1 steps=$2
    xvfb-run -a -s "-screen 0 960x540x24" bash -c '
        "$0" --local --home "$1" --size 960x540 --verbose --screenshot "$2.png" > "$2.log" 2>&1 &
        app=$!
        sleep 6
        window=$(xdotool search --pid "$app" | head -1)
        xdotool windowfocus --sync "$window" || true
        eval "$3"
        sleep 1
        kill -TERM "$app"
        wait "$app"' "$tool" "$home" "$out/$name" "$steps"
}

centre="480 270"
drag_to() { echo "xdotool mousemove $centre; sleep 0.5; xdotool mousedown 1; sleep 0.5; xdotool mousemove $1; sleep 1"; }

# The wall appears in the middle of the view and is dragged two cells aside, let go and saved.
session placed "xdotool key space; sleep 1; $(drag_to '580 270'); xdotool mouseup 1; sleep 1; xdotool key Return"
# A second wall held over the first one's cell: its marker is red.
session taken "sleep 1.5; xdotool key space; sleep 1; $(drag_to '580 270')"
# Held over a free cell: green.
session free "sleep 1.5; xdotool key space; sleep 1; $(drag_to '480 370')"
# Let go there and saved.
session second "sleep 1.5; xdotool key space; sleep 1; $(drag_to '480 370'); xdotool mouseup 1; sleep 1; xdotool key Return"
# A plain start loads the map.
session loaded "sleep 2"

grep -h "ToolManager placed\|ToolManager saved" "$out"/*.log
placed=$(cat "$out"/*.log | grep -c "ToolManager placed" || true)
saved=$(grep -c '"gridPos"' "$home/Cache/Json/BM1.json" || true)
echo "screenshots and logs in $out"
if [[ $placed != 2 || $saved != 2 ]]; then
    echo "editor-under-xvfb: expected 2 buildings placed and saved, got $placed placed and $saved saved" >&2
    exit 1
fi
