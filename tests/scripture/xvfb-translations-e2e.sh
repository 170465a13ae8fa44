#!/bin/sh
# Translations on a real X server, driven by typed keys: the World English Bible remembered as the second
# translation; on the scripture panel Ctrl+Shift+T opens "Bible Translations", a church's own USFM file is
# imported as "OWN", Ctrl+T steps to it, John 3:16 is shown with the second translation under it.
# Saves screenshots of the console, the translations window and the projection window for review.
# Usage: tests/scripture/xvfb-translations-e2e.sh <build-folder> [output-folder]
# XVFB_DISPLAY=NN runs the X server on display :NN instead of the first free one.
set -eu
build=${1:?build folder}
out=${2:-/tmp}
mkdir -p "$out"
session=$(cd "$(dirname "$0")/../common" && pwd)/xvfb-session.sh
. "$session"
xvfb_require Xvfb import xdotool
xvfb_home
printf '[Computer%%20Settings]\nFirst%%20Run=False\nX=0\nY=0\nW=1920\nH=1080\nSecond%%20Translation=WEB\n' > "$ini"
printf '[Projector%%20Settings]\nX=1920\nY=0\nW=1280\nH=720\n' >> "$ini"
own="$home/own.usfm"
printf '\\id GEN Own\n\\c 1\n\\v 1 Al principio, en nuestra propia traduccion.\n\\id JHN\n\\c 1\n\\v 1 Uno.\n\\c 2\n\\v 1 Dos.\n\\c 3\n\\p\n\\v 16 Porque Dios amo tanto al mundo: texto de la iglesia.\n' > "$own"

if [ -n "${XVFB_DISPLAY:-}" ]; then
    trap xvfb_cleanup EXIT
    Xvfb ":$XVFB_DISPLAY" -screen 0 3200x1080x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    DISPLAY=":$XVFB_DISPLAY"
    export DISPLAY
    sleep 1
else
    xvfb_session
fi
in_session sh -c "
    set -eu
    . '$session'
    '$build/bin/versalum' > '$home/versalum.log' 2>&1 &
    app=\$!
    sleep 4
    console=\$(window '^Versalum\$')
    xdotool windowfocus --sync \$console
    xdotool key ctrl+Tab alt+q
    sleep 0.5
    import -window root '$out/translations-console.png'
    xdotool key ctrl+shift+t
    dialog=\$(window '^Bible Translations\$')
    sleep 0.5
    import -window \$dialog '$out/translations-window.png'
    xdotool windowfocus --sync \$dialog
    xdotool key alt+i
    picker=\$(window '^Import a Translation\$')
    sleep 0.7
    xdotool windowfocus --sync \$picker
    xdotool type --delay 30 '$own'
    xdotool key Return
    sleep 1
    xdotool key ctrl+a
    xdotool type --delay 60 OWN
    xdotool key Return
    sleep 1
    import -window \$dialog '$out/translations-imported.png'
    xdotool windowfocus --sync \$dialog
    xdotool key alt+c
    sleep 0.5
    console=\$(window '^Versalum\$')
    xdotool windowfocus --sync \$console
    # KJV, RV1909, WEB, OWN: three steps.
    xdotool key alt+q ctrl+t ctrl+t ctrl+t
    xdotool type --delay 80 'jn 3 16'
    xdotool key Return Return
    sleep 1.5
    import -window root '$out/translations-shown.png'
    projection=\$(window 'Projection')
    import -window \$projection '$out/translations-projection.png'
    exit_program \$app
"
grep -q '^Bible%20Translation=OWN' "$ini" || { echo "the chosen translation was not remembered"; exit 1; }
test -f "$home/Documents/Orvanel/Common Bible Files/Translations/OWN.vbible" || { echo "OWN was not installed"; exit 1; }
echo "screenshots in $out: translations-console translations-window translations-imported translations-shown" \
    "translations-projection (.png)"
