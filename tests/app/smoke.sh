#!/bin/bash
# Smoke test of the real viewer under a virtual X server: start it, open three files with real key
# presses (Ctrl+O, the path, Enter) and take a screenshot of the windows at their cascade
# positions; Window > Cascade and another screenshot; Ctrl+F4 closes the active window; tile the
# other two and take a screenshot; open the Parameters dialog with the toolbar button and take a
# screenshot of that; Ctrl+W closes a window; then leave with File > Exit.
# Usage: smoke.sh QUORVEL DATA_DIR OUT_DIR. Exits 77 (skipped) when the X tools are missing.
set -u
quorvel=$1 data=$(cd "$2" && pwd) out=$3

if [[ ${SMOKE_INNER:-} != 1 ]]; then
    for tool in xvfb-run xdotool import convert; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIPPED: $tool is not installed; the Xvfb smoke test needs xvfb-run, xdotool and ImageMagick"
            exit 77
        fi
    done
    # A random first display number keeps parallel runs from racing for the same one. A server
    # that does not answer, or a viewer that cannot use it, gets a second and a third
    # try on another display.
    for attempt in 1 2 3; do
        SMOKE_INNER=1 xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x960x24" "$0" "$@"
        rc=$?
        [[ $rc != 75 ]] && exit $rc
        echo "the virtual X server or the viewer on it did not start (attempt $attempt)"
    done
    exit 1
fi

# The server must answer before the viewer starts; exit 75 asks for another one.
for _ in $(seq 50); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.1
done
xdotool getdisplaygeometry >/dev/null 2>&1 || { echo "no X server answers on $DISPLAY"; exit 75; }

fail() {
    echo "FAILED: $*"
    [[ -n ${pid:-} ]] && kill "$pid" 2>/dev/null
    exit 1
}

# Waits until the window's title is the text.
wait_title() {
    local title
    for _ in $(seq 100); do
        title=$(xdotool getwindowname "$1" 2>/dev/null)
        [[ $title == "$2" ]] && return 0
        sleep 0.1
    done
    fail "title \"$title\", expected \"$2\""
}

# Presses the key in the main window, waits up to five seconds for its title to change and prints
# the title it then has.
press_until_title_changes() {
    local before
    before=$(xdotool getwindowname "$main")
    xdotool windowfocus --sync "$main" key "$1"
    for _ in $(seq 50); do
        [[ $(xdotool getwindowname "$main") != "$before" ]] && break
        sleep 0.1
    done
    xdotool getwindowname "$main"
}

# Waits for a visible window with the exact name and prints its id.
find_window() {
    local id
    # Up to 30 s: with the other tests running beside it, the first window took over 9 s.
    for _ in $(seq 300); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
        [[ -n $id ]] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

open_file() {
    xdotool windowfocus --sync "$main" key ctrl+o
    local dialog
    dialog=$(find_window "Open") || fail "no Open dialog after Ctrl+O"
    xdotool windowfocus --sync "$dialog"
    sleep 0.3
    xdotool type --delay 10 "$1"
    xdotool key Return
    wait_title "$main" "Quorvel - $(basename "$1")"
    sleep 0.5
}

settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT
export XDG_CONFIG_HOME=$settings
"$quorvel" &
pid=$!

# A viewer that ends before its window appears could not use the server (it once could not connect
# to a display that had just answered xdotool): the same three tries on another display, so a
# viewer that cannot start at all still fails.
main=
for _ in $(seq 300); do
    main=$(xdotool search --onlyvisible --name "^Quorvel\$" 2>/dev/null | head -1)
    [[ -n $main ]] && break
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        echo "the viewer ended with status $? before its window appeared on $DISPLAY"
        exit 75
    fi
    sleep 0.1
done
[[ -n $main ]] || fail "the main window did not appear"
xdotool windowmove --sync "$main" 0 0 windowsize --sync "$main" 1200 900
sleep 0.5

# Window > Cascade or Tile, by its keys.
window_menu() {
    xdotool windowfocus --sync "$main" key alt+w
    sleep 0.3
    xdotool key "$1"
    sleep 1
}

open_file "$data/engine.csv"
open_file "$data/battery.tsv"
open_file "$data/chamber.csv"
import -window root "$out/viewer-three-windows.png" || fail "no screenshot"
echo "screenshot: $out/viewer-three-windows.png"
window_menu c
import -window root "$out/viewer-cascade.png" || fail "no screenshot"
echo "screenshot: $out/viewer-cascade.png"

# Ctrl+F4 closes the active window, the one opened last.
title=$(press_until_title_changes ctrl+F4)
[[ $title == "Quorvel - engine.csv" || $title == "Quorvel - battery.tsv" ]] ||
    fail "Ctrl+F4 left the title \"$title\""
window_menu t
import -window root "$out/viewer-two-diagrams.png" || fail "no screenshot"
echo "screenshot: $out/viewer-two-diagrams.png"

# The toolbar's Parameters button: right of the yellow folder of the Open button.
shot=$(mktemp --suffix=.png)
import -window root "$shot"
folder=$(convert "$shot" -crop 1200x120+0+0 +repage -fill black +opaque "#FFFF00" -format "%@" info:)
[[ $folder =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "no Open button found ($folder)"
fy=$((BASH_REMATCH[4] + BASH_REMATCH[2] / 2))
fx=$((BASH_REMATCH[3] + BASH_REMATCH[1]))
spanner=$(convert "$shot" -crop "60x40+$fx+$((fy - 20))" +repage -fill black +opaque "#808080" \
    -format "%@" info:)
rm -f "$shot"
[[ $spanner =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "no Parameters button found"
px=$((fx + BASH_REMATCH[3] + BASH_REMATCH[1] / 2))
py=$((fy - 20 + BASH_REMATCH[4] + BASH_REMATCH[2] / 2))
xdotool mousemove --sync "$px" "$py" click 1
params=$(find_window "Parameters") || fail "no Parameters dialog after clicking ($px, $py)"
sleep 0.5
import -window root "$out/parameters-dialog.png" || fail "no screenshot"
echo "screenshot: $out/parameters-dialog.png"
xdotool windowfocus --sync "$params" key Escape
sleep 0.5
xdotool search --onlyvisible --name "^Parameters\$" >/dev/null && fail "Esc left the dialog open"

# Ctrl+W closes the active window too.
before=$(xdotool getwindowname "$main")
title=$(press_until_title_changes ctrl+w)
[[ $title != "$before" && $title == "Quorvel - "* ]] || fail "Ctrl+W left the title \"$title\""

# File > Exit; the recent-file list is written on the way out.
xdotool windowfocus --sync "$main" key alt+f
sleep 0.3
xdotool key x
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "File > Exit did not end the viewer"
wait "$pid" || fail "the viewer exited with $?"
grep -q "battery.tsv" "$settings/Bramvold/Quorvel.conf" || fail "no recent-file list written"
echo "PASSED"
