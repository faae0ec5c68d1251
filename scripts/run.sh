#!/usr/bin/env bash
# `make run`: the game in a window where there is a display; else the whole
# game played headless from the splash back to the title, with a short summary
# of what it did and where its trace and screenshots went.
set -euo pipefail
bin="$1"
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(cd "$(dirname "$bin")/.." && pwd)/demo"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${MAREL_HEADLESS:-}" ]; then
  exec "$bin"
fi

script="$root/tools/walkthroughs/whole_game.txt"
# The walkthrough's header says how long the whole run takes.
seconds="$(sed -n 's/^# Run: .*--seconds \([0-9.]*\).*/\1/p' "$script" | head -n 1)"
seconds="${seconds:-400}"
rm -rf "$out"
mkdir -p "$out/data"
echo "No display found: playing the whole game headless (${seconds} s of game time)."
shots=(
  "5:$out/1-splash.png"
  "11:$out/2-title.png"
  "12.8:$out/3-map.png"
  "60:$out/4-cleaning.png"
  "300:$out/5-dinner.png"
  "375:$out/6-kiss-popup.png"
  "$(awk -v s="$seconds" 'BEGIN { print s - 0.5 }'):$out/7-title-again.png"
)
args=()
for shot in "${shots[@]}"; do
  args+=(--screenshot "$shot")
done
"$bin" --headless --seconds "$seconds" --seed 7 --data-dir "$out/data" --script "$script" \
  --trace "$out/trace.jsonl" "${args[@]}" > "$out/output.txt" 2>&1 || {
  echo "The run failed; its output is in $out/output.txt:" >&2
  tail -n 20 "$out/output.txt" >&2
  exit 1
}

python3 - "$out/trace.jsonl" <<'EOF'
import json, sys
scenes, completed, voices, stray = [], 0, 0, []
for line in open(sys.argv[1]):
    e = json.loads(line)
    if e["ev"] == "scene":
        scenes.append(e["class"])
    elif e["ev"] == "store" and e.get("key") == "COMP_LVL_1_KEY" and e.get("value") == 1:
        completed += 1
    elif e["ev"] == "effect" and e["file"].startswith("Vocal_L"):
        voices += 1
    elif e["ev"] == "log" and not e["text"].startswith(("x==>", "visiablesize")):
        stray.append(e["text"])
print("Scenes visited (%d): %s" % (len(scenes), " > ".join(scenes)))
print("Levels completed: %d of 8; voice lines played: %d" % (completed, voices))
if stray:
    print("Log lines worth a look (%d), first: %s" % (len(stray), stray[0]))
EOF
echo "Trace: $out/trace.jsonl"
echo "Screenshots:"
for shot in "${shots[@]}"; do
  echo "  ${shot#*:}"
done
