#!/bin/sh
# The projector plugged and unplugged while the program runs, on an X server whose monitors can change
# (Xtigervnc): the operator's monitor OPERATOR on the left of a 3200 x 1080 frame buffer, the projector added
# and removed to its right with xrandr. Checks where the projection and Display File windows are after each
# step and saves a picture of the screen for review.
#   0. first run with the projector listed first and no monitor flagged primary: the settings dialog opens
#      on the operator's monitor (the sizes it proposes are in hotplug-0-first-run.png);
#   1. started without the projector: the projection waits hidden, a notice says so;
#   2. plugged in: the projection fills it and the notice goes;
#   3. unplugged and back as 1024 x 768 at (1920, 100), then as 1280 x 720 at (1920, 0): it fills each;
#   4. Display File rolling: hidden with the projector, back with it;
#   5. back on another connector (no make or model data): taken, and the operator is told.
# Usage: tests/xvnc-hotplug.sh <build-folder> [output-folder]
# XVNC_DISPLAY=:NN picks the display; otherwise the server takes a free one.
set -eu
build=${1:?build folder}
out=${2:-/tmp}
mkdir -p "$out"
session=$(cd "$(dirname "$0")/common" && pwd)/xvfb-session.sh
. "$session"
xvfb_require Xtigervnc xrandr xdotool xwininfo import
xvfb_home
printf '[Computer%%20Settings]\r\nFirst%%20Run=False\r\nX=0\r\nY=0\r\nW=1920\r\nH=1080\r\n[Projector%%20Settings]\r\nX=1920\r\nY=0\r\nW=1280\r\nH=720\r\nMonitor%%20Name=PROJ\r\n' \
    >"$home/settings.ini"
printf 'Thank you for worshipping with us\r\n\r\nMusic: the choir\r\nSound: Peter\r\nProjection: Ruth\r\n\r\nCoffee after the service\r\n' \
    >"$home/credits.txt"

app=
# The program runs in a background shell (in_session is a function): both are ended by their ids.
start_program() {
    in_session "$build/bin/versalum" >"$1" 2>&1 &
    app=$!
}
stop_program() {
    [ -n "$app" ] || return 0
    pkill -TERM -P "$app" 2>/dev/null || true
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    app=
}
cleanup() {
    stop_program
    xvfb_cleanup
}
trap cleanup EXIT

# The server, as xvfb_start does it but with monitors that can be added and removed.
if [ -n "${XVNC_DISPLAY:-}" ]; then
    Xtigervnc "$XVNC_DISPLAY" -geometry 3200x1080 -depth 24 -SecurityTypes None -rfbport -1 -nolisten tcp \
        >"$home/xvnc.log" 2>&1 &
    xvfb_pid=$!
    DISPLAY=$XVNC_DISPLAY
else
    displayfile=$(mktemp)
    Xtigervnc -displayfd 3 -geometry 3200x1080 -depth 24 -SecurityTypes None -rfbport -1 -nolisten tcp \
        3>"$displayfile" >"$home/xvnc.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 200); do
        [ -s "$displayfile" ] && break
        sleep 0.05
    done
    DISPLAY=:$(cat "$displayfile")
    rm -f "$displayfile"
fi
export DISPLAY
for _ in $(seq 100); do xrandr >/dev/null 2>&1 && break; sleep 0.1; done
xrandr --setmonitor OPERATOR 1920/0x1080/0+0+0 VNC-0 >/dev/null

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
plug() { xrandr --setmonitor "$1" "$2" none >/dev/null; }
unplug() { xrandr --delmonitor "$1" >/dev/null; }
# geometry TITLE-REGEX: WxH+X+Y of the visible window of that title, "hidden" when there is none.
geometry() {
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$id" ] || { echo hidden; return; }
    xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /Width:/ {w=$NF} /Height:/ {h=$NF} END {printf "%sx%s+%s+%s\n", w, h, x, y}'
}
# expect TITLE-REGEX WANTED STEP: waits up to five seconds for the window to be WANTED (a geometry or hidden).
expect() {
    for _ in $(seq 50); do
        [ "$(geometry "$1")" = "$2" ] && { echo "ok: $3: $1 $2"; return; }
        sleep 0.1
    done
    fail "$3: $1 is $(geometry "$1"), not $2"
}
# notices: how many notices are on the screen (message boxes titled like the console, beside it).
notices() { echo $(($(xdotool search --onlyvisible --name '^Versalum$' 2>/dev/null | wc -l) - 1)); }
expect_notices() {
    for _ in $(seq 30); do
        [ "$(notices)" = "$1" ] && { echo "ok: $2: $1 notice(s)"; return; }
        sleep 0.1
    done
    fail "$2: $(notices) notice(s) on the screen, not $1"
}
shot() { import -window root "$out/hotplug-$1.png"; }
projection='^Versalum Projection$'
rolling='^Versalum Display File$'

# 0. First run, the projector listed before the operator's monitor.
xrandr --delmonitor OPERATOR >/dev/null
plug PROJ 1280/0x720/0+1920+0
xrandr --setmonitor OPERATOR 1920/0x1080/0+0+0 VNC-0 >/dev/null
xdotool mousemove 960 540
start_program "$home/first-run.log"
xdotool windowfocus --sync "$(window '^Versalum$')" # "This appears to be the first time ..."
xdotool key Return
dialog=$(window '^Projector Settings$')
sleep 1
eval "$(xdotool getwindowgeometry --shell "$dialog")"
[ "$X" -lt 1920 ] && [ $((X + WIDTH)) -le 1920 ] && echo "ok: first run: the dialog on the operator's monitor" ||
    fail "first run: the dialog at x = $X, width $WIDTH, not on the operator's monitor"
shot 0-first-run
stop_program
unplug PROJ
mv "$home/settings.ini" "$ini"

# 1. Started without the projector.
start_program "$home/versalum.log"
window '^Versalum$' >/dev/null
sleep 3
expect "$projection" hidden "started without the projector"
expect_notices 1 "started without the projector"
shot 1-started-without

# 2. Plugged in.
plug PROJ 1280/0x720/0+1920+0
expect "$projection" 1280x720+1920+0 "plugged in"
expect_notices 0 "plugged in"
console=$(window '^Versalum$') # the notice is gone: the console is the only window of that name
xdotool windowfocus --sync "$console"
xdotool key alt+q
xdotool type --delay 60 'john 3 16'
xdotool key Return Return
sleep 1.5
shot 2-plugged

# 3. Back at another size and place, then at the stored one.
unplug PROJ
expect "$projection" hidden "unplugged"
expect_notices 1 "unplugged"
plug PROJ 1024/0x768/0+1920+100
expect "$projection" 1024x768+1920+100 "back as 1024 x 768"
sleep 1
shot 3-back-1024x768
unplug PROJ
expect "$projection" hidden "unplugged again"
plug PROJ 1280/0x720/0+1920+0
expect "$projection" 1280x720+1920+0 "back as 1280 x 720"
expect_notices 0 "back as 1280 x 720"
sleep 1
shot 3-back-1280x720

# 4. Display File rolling (menu button, F then Return, File > Load, the file, Scroll Up).
eval "$(xdotool getwindowgeometry --shell "$console")"
xdotool mousemove $((X + 807)) $((Y + 19)) click 1
sleep 1
xdotool key f Return
file=$(window '^Display File$')
sleep 1
xdotool windowfocus --sync "$file"
xdotool key alt+f l
window '^Open File$' >/dev/null
sleep 1
xdotool type --delay 20 "$home/credits.txt"
xdotool key Return
sleep 1
eval "$(xdotool getwindowgeometry --shell "$file")"
xdotool mousemove $((X + 106)) $((Y + 141)) click 1
expect "$rolling" 1280x720+1920+0 "Display File rolling"
sleep 1
shot 4-display-file-rolling
unplug PROJ
expect "$rolling" hidden "Display File with the projector unplugged"
expect "$projection" hidden "Display File with the projector unplugged"
shot 4-display-file-unplugged
plug PROJ 1024/0x768/0+1920+100
expect "$rolling" 1024x768+1920+100 "Display File back as 1024 x 768"
sleep 1
shot 4-display-file-back
# Close.
eval "$(xdotool getwindowgeometry --shell "$file")"
xdotool mousemove $((X + 471)) $((Y + 194)) click 1
expect "$rolling" hidden "Display File closed"

# 5. Back on another connector.
unplug PROJ
expect "$projection" hidden "unplugged before the new connector"
plug PROJ2 1280/0x720/0+1920+0
expect "$projection" 1280x720+1920+0 "same monitor on another connector"
expect_notices 1 "same monitor on another connector"
sleep 1
shot 5-other-connector

echo "screenshots: $out/hotplug-*.png"
[ "$failures" = 0 ] || { echo "$failures check(s) failed; the program's output:"; cat "$home/versalum.log"; exit 1; }
