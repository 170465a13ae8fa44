# Shell functions for driving Versalum under Xvfb with xdotool; sourced inside the xvfb-run session.
# window TITLE-REGEX: the first visible window of that title, waiting for it.
window() { xdotool search --sync --onlyvisible --name "$1" | head -1; }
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
    xdotool mousemove --window "$dialog" 80 134 click 1
    sleep 1
    import -window "$dialog" "$1"
    xdotool windowfocus --sync "$dialog"
    xdotool key alt+f Return
    sleep 2
}
# exit_program PID: "E&xit" from the menu; fails when the program is still running five seconds later.
exit_program() {
    open_menu
    xdotool key x
    for i in 1 2 3 4 5 6 7 8 9 10; do kill -0 "$1" 2>/dev/null || return 0; sleep 0.5; done
    echo 'still running after Exit'
    kill "$1"
    return 1
}
