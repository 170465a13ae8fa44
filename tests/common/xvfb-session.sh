# The X session every Xvfb script shares, as shell functions (POSIX sh; bash sources it as well).
#
# Outside the session, in the script itself:
#   xvfb_require TOOL...   exits 77 (skipped) unless every tool is installed.
#   xvfb_home              a fresh home folder in $home (documents, settings and a runtime folder of its own, so
#                          that a copy of the program running elsewhere for this user is not asked to take over),
#                          $ini its settings file; removed at exit with the X server.
#   xvfb_session [SIZE]    an X server of its own on a free display ($DISPLAY; $XVFB_DISPLAY names the number
#                          when set), stopped at exit. SIZE is the
#                          screen, by default 3200x1080: the computer screen (0..1919) and the projector at
#                          x = 1920 side by side. No window manager: what is tested is the program's own placing.
#   in_session COMMAND...  runs the command as the program would run in $home on that server.
#   xvfb_start [SIZE], xvfb_stop, xvfb_cleanup: the same steps for a script with a clean-up of its own.
#
# Inside the session (sourced again by the command in_session runs): window, open_menu, wait_exit,
# exit_program, interface_theme_dark below.

xvfb_require() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "needs $*"; exit 77; }
    done
}

xvfb_home() {
    home=$(mktemp -d)
    xvfb_made_home=$home
    trap xvfb_cleanup EXIT
    trap 'exit 130' INT TERM HUP
    mkdir -p "$home/Documents/Orvanel/Versalum" "$home/.config/Orvanel"
    mkdir -m 700 "$home/run"
    ini="$home/.config/Orvanel/Versalum.ini"
}

xvfb_start() {
    if [ -n "${XVFB_DISPLAY:-}" ]; then
        # A display chosen by the caller (a machine shared by several people keeps to its own numbers).
        Xvfb ":$XVFB_DISPLAY" -screen 0 "${1:-3200x1080}x24" -nolisten tcp >/dev/null 2>&1 &
        xvfb_pid=$!
        DISPLAY=:$XVFB_DISPLAY
        export DISPLAY
        for _ in $(seq 200); do
            xdpyinfo >/dev/null 2>&1 && return 0
            kill -0 "$xvfb_pid" 2>/dev/null || break
            sleep 0.05
        done
        echo "Xvfb did not start on :$XVFB_DISPLAY"
        return 1
    fi
    xvfb_display_file=$(mktemp)
    # -displayfd: the server picks a free display and names it once it accepts connections.
    Xvfb -displayfd 3 -screen 0 "${1:-3200x1080}x24" -nolisten tcp 3>"$xvfb_display_file" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 200); do
        [ -s "$xvfb_display_file" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.05
    done
    [ -s "$xvfb_display_file" ] || { echo "Xvfb did not start"; rm -f "$xvfb_display_file"; return 1; }
    DISPLAY=:$(cat "$xvfb_display_file")
    export DISPLAY
    rm -f "$xvfb_display_file"
}

xvfb_stop() {
    if [ -n "${xvfb_pid:-}" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=
    fi
}

xvfb_cleanup() {
    xvfb_stop
    [ -z "${xvfb_made_home:-}" ] || rm -rf "$xvfb_made_home"
}

xvfb_session() {
    trap xvfb_cleanup EXIT
    trap 'exit 130' INT TERM HUP
    xvfb_start "$@"
}

in_session() {
    env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home/run" \
        VERSALUM_DOCUMENTS="$home/Documents" QT_QPA_PLATFORM=xcb "$@"
}

# window TITLE-REGEX: the first visible window of that title, waiting for it.
window() { xdotool search --sync --onlyvisible --name "$1" | head -1; }
# first_run [PICTURE]: answers the first start: its message, then the projector settings with the computer screen
# 1920 x 1080 and the projector 1280 x 720 beside it (not the one-monitor practice window that an X server of one
# screen suggests), saved and closed. PICTURE: a screenshot of the filled-in settings first.
first_run() {
    xdotool windowfocus --sync "$(window '^Versalum$')"
    xdotool key Return
    first_run_settings=$(window '^Projector Settings$')
    xdotool windowfocus --sync "$first_run_settings"
    for value in 1920 1080 1280 720; do
        xdotool key ctrl+a
        xdotool type --delay 40 "$value"
        xdotool key Tab
    done
    eval "$(xdotool getwindowgeometry --shell "$first_run_settings")"
    xdotool mousemove $((X + 800)) $((Y + 257)) click 1 # "Use single monitor for practice"
    sleep 0.5
    [ -z "${1:-}" ] || import -window "$first_run_settings" "$1"
    xdotool key alt+f s # "&Save And Close"
}
# open_menu: focuses the console and clicks its menu button; sets X, Y, WIDTH, HEIGHT to the console's place.
open_menu() {
    console=$(window '^Versalum$')
    xdotool windowfocus --sync "$console"
    eval "$(xdotool getwindowgeometry --shell "$console")"
    xdotool mousemove $((X + 807)) $((Y + 19)) click 1
    sleep 0.7
}
# interface_theme_dark: "&Interface Settings ...", a click on the first theme (Dark Monochrome$, selected but
# not loaded), a picture of the dialog to $1, then "Apply Changes And Close".
interface_theme_dark() {
    open_menu
    xdotool key i
    dialog=$(window '^Interface Settings$')
    sleep 1
    xdotool mousemove --window "$dialog" 80 126 click 1
    sleep 1
    import -window "$dialog" "$1"
    xdotool windowfocus --sync "$dialog"
    xdotool key alt+f Return
    sleep 2
}
# wait_exit PID: fails when the program is still running five seconds later (and ends it).
wait_exit() {
    for i in 1 2 3 4 5 6 7 8 9 10; do kill -0 "$1" 2>/dev/null || return 0; sleep 0.5; done
    echo 'still running after Exit'
    kill "$1"
    return 1
}
# exit_program PID: "E&xit" from the menu, then wait_exit.
exit_program() {
    open_menu
    xdotool key x
    wait_exit "$1"
}
