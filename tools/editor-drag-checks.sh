#!/usr/bin/env bash
# Scripted mouse drags in the dialplan editor, with real X events (xdotool), by hand under Xvfb:
#   xvfb-run -a -s "-screen 0 1600x1000x24" tools/editor-drag-checks.sh [BUILD_DIR] [SHOTS_DIR]
# (a) drags a module to a free cell and checks that the editor wrote it there;
# (b) drags a modules-drawer line onto a module's "+" tile and checks that the new module is
#     added and linked from that output.
# Each check prints PASS or FAIL; the exit status is the number of failures. Not part of CI.
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
SHOTS=${2:-}
TOOL="$BUILD/tools/halix-dialplan-editor"
[ -x "$TOOL" ] || { echo "no $TOOL: build the target halix-dialplan-editor" >&2; exit 2; }
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: run under xvfb-run" >&2; exit 2; }
command -v xdotool >/dev/null || { echo "xdotool is missing" >&2; exit 2; }
WORK=$(mktemp -d)
trap 'kill "$EDITOR_PID" 2>/dev/null; rm -rf "$WORK"' EXIT
EDITOR_PID=

# Start (60,1) -> Module1, a wait at (60,4) -> Module2, a wait at (60,7) whose output leads nowhere.
cat >"$WORK/dialplan.json" <<'JSON'
{"name": "DialPlan1", "label": "Drag checks", "allowedUsers": [], "modules": [
 {"ModuleType": "Start", "name": "Module0", "label": null, "xPos": 60.0, "yPos": 1.0, "shared": false, "note": null, "StartWith": "Module1"},
 {"ModuleType": "Wait", "name": "Module1", "label": null, "xPos": 60.0, "yPos": 4.0, "shared": false, "note": null, "Next": "Module2", "WaitTime": "5"},
 {"ModuleType": "Wait", "name": "Module2", "label": null, "xPos": 60.0, "yPos": 7.0, "shared": false, "note": null, "Next": "", "WaitTime": "5"}
]}
JSON

# Starts the editor and waits for its list of targets.
start_editor() {
  : >"$WORK/out.txt"
  "$TOOL" "$WORK/dialplan.json" --size 1600x1000 --print >"$WORK/out.txt" 2>"$WORK/err.txt" &
  EDITOR_PID=$!
  for _ in $(seq 100); do
    grep -q '^ready' "$WORK/out.txt" && return 0
    sleep 0.1
  done
  echo "the editor did not start:" >&2; cat "$WORK/err.txt" >&2
  return 1
}
stop_editor() { kill "$EDITOR_PID" 2>/dev/null; wait "$EDITOR_PID" 2>/dev/null; EDITOR_PID=; }
target() { grep "^$1 " "$WORK/out.txt" | head -1 | awk '{print $(NF-1), $NF}'; }
shot() { [ -n "$SHOTS" ] && mkdir -p "$SHOTS" && import -window root "$SHOTS/$1" && echo "picture $SHOTS/$1"; }
# Moves the pointer from (x0,y0) to (x1,y1) in small steps with the button held.
drag() {
  local x0=$1 y0=$2 x1=$3 y1=$4 name=$5 steps=24
  xdotool mousemove "$x0" "$y0"; sleep 0.2
  xdotool mousedown 1; sleep 0.2
  for i in $(seq 1 $steps); do
    xdotool mousemove $((x0 + (x1 - x0) * i / steps)) $((y0 + (y1 - y0) * i / steps))
    sleep 0.05
  done
  sleep 0.3
  shot "$name"
  xdotool mouseup 1; sleep 0.5
}
# The last dialplan the editor wrote, as JSON.
last_dialplan() { grep '^dialplan ' "$WORK/out.txt" | tail -1 | cut -d' ' -f2-; }

FAILS=0
report() { if [ "$1" = 0 ]; then echo "PASS $2"; else echo "FAIL $2"; FAILS=$((FAILS + 1)); fi; }

# (a) Module2 six columns to the right.
start_editor || exit 2
read -r X Y < <(target "tile Module2")
drag "$X" "$Y" $((X + 6 * 64)) "$Y" editor-drag-move.png
last_dialplan | python3 -c '
import json, sys
d = json.loads(sys.stdin.read() or "{}")
m = {x["name"]: x for x in d.get("modules", [])}
m2 = m.get("Module2", {})
print("  Module2 now at", m2.get("xPos"), m2.get("yPos"), "; Module1 leads to", m.get("Module1", {}).get("Next"))
sys.exit(0 if (m2.get("xPos"), m2.get("yPos")) == (66, 7) and m["Module1"]["Next"] == "Module2" else 1)'
report $? "a module dragged to a free cell moves there"
stop_editor

# (b) The hang-up line of the drawer onto Module2's "+".
start_editor || exit 2
read -r X0 Y0 < <(target "line Hangup")
read -r X1 Y1 < <(target "plus Module2")
drag "$X0" "$Y0" "$X1" "$Y1" editor-drag-drawer.png
sleep 0.5
shot editor-drag-drawer-after.png
last_dialplan | python3 -c '
import json, sys
d = json.loads(sys.stdin.read() or "{}")
m = {x["name"]: x for x in d.get("modules", [])}
new = m.get("Module3", {})
print("  Module3:", new.get("ModuleType"), "at", new.get("xPos"), new.get("yPos"), "; Module2 leads to", m.get("Module2", {}).get("Next"))
sys.exit(0 if new.get("ModuleType") == "Hangup" and m["Module2"]["Next"] == "Module3" else 1)'
report $? "a drawer line dropped on a + tile adds the module linked from that output"
stop_editor
exit $FAILS
