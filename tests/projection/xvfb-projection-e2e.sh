#!/bin/sh
# The projector settings as an operator meets them, on a real X server: a verse on the projector, the dialog
# opened from the console's menu, the position test shown and discarded, the test verse, a background picture
# chosen in the picker, a smaller screen font
# chosen in the font dialog and saved; the same verse again must look different. Then Display Text shows a typed
# title and body, and Display File rolls a text file up the projector for two seconds. Saves screenshots for
# review.
# One wide screen stands for the two monitors: the console at 0..1919, the projector stored at x = 1920.
# Usage: tests/projection/xvfb-projection-e2e.sh <build-folder> [output-folder]
set -eu
build=${1:?build folder}
out=${2:-/tmp}
mkdir -p "$out"
session=$(cd "$(dirname "$0")/../common" && pwd)/xvfb-session.sh
. "$session"
xvfb_require Xvfb import compare xdotool
xvfb_home
# One picture in the data folder for the picker.
cp "$build/bin/background.bmp" "$home/Documents/Orvanel/Versalum/cross.bmp"
printf '[Computer%%20Settings]\r\nFirst%%20Run=False\r\nW=1920\r\nH=1080\r\n[Projector%%20Settings]\r\nX=1920\r\nY=0\r\nW=1280\r\nH=720\r\n' \
    > "$home/.config/Orvanel/Versalum.ini"
projector=1280x720+1920+0
# The file Display File rolls: Windows-1252, as the old editors wrote it.
printf 'Thank you for worshipping with us\r\n\r\nMusic: the choir\r\nSound: Peter\r\nProjection: Ruth\r\n\r\nCaf\351 after the service\r\n' \
    > "$home/credits.txt"

xvfb_session
in_session sh -c "
    set -u
    . '$session'
    '$build/bin/versalum' > '$home/versalum.log' 2>&1 &
    app=\$!
    # Clicks at x, y inside a window.
    click() { eval \$(xdotool getwindowgeometry --shell \$1); xdotool mousemove \$((X + \$2)) \$((Y + \$3)) click 1; }
    verse() {
        xdotool windowfocus --sync \$(window '^Versalum\$')
        xdotool key alt+q
        xdotool type --delay 60 'john 3 16'
        xdotool key Return Return
        sleep 1.5
    }
    sleep 8
    console=\$(window '^Versalum\$')
    xdotool windowfocus --sync \$console
    xdotool key ctrl+Tab
    verse
    import -window root -crop $projector '$out/projection-before.png'
    # The menu button, then the projector settings by their access key.
    click \$console 807 19
    sleep 1
    xdotool key p
    dialog=\$(window '^Projector Settings\$')
    sleep 1
    import -window root '$out/settings-dialog.png'
    # The position test: the test window on the projector, the panel in the dialog; then Discard.
    click \$dialog 197 348
    sleep 1
    import -window root '$out/position-test.png'
    click \$dialog 268 354
    sleep 1
    # The normal test verse with the stored font.
    click \$dialog 588 329
    sleep 1.5
    import -window root -crop $projector '$out/projection-test-verse.png'
    # Select Image: the picker with its thumbnail; a double click on it chooses it.
    click \$dialog 1115 124
    thumbs=\$(window '^Thumbnails\$')
    sleep 1.5
    import -window root '$out/picker.png'
    eval \$(xdotool getwindowgeometry --shell \$thumbs)
    xdotool mousemove \$((X + 100)) \$((Y + 60)) click --repeat 2 --delay 80 1
    sleep 1
    # Set Font: the size field by its access key, 30 points, OK.
    click \$dialog 486 93
    sleep 1.5
    xdotool key alt+s ctrl+a
    xdotool type --delay 60 30
    import -window root '$out/font-dialog.png'
    xdotool key Return
    sleep 1
    import -window root '$out/settings-font-chosen.png'
    # File, Save And Close.
    xdotool windowfocus --sync \$dialog
    xdotool key alt+f Return
    sleep 3
    verse
    import -window root -crop $projector '$out/projection-after.png'
    import -window root '$out/after-save.png'

    # Display Text: a title and a body typed, Show Text, then Close blanks and brings the console back.
    click \$console 807 19
    sleep 1
    xdotool key d
    text=\$(window '^Display Text\$')
    sleep 1
    click \$text 277 62
    xdotool type --delay 40 'Welcome'
    click \$text 270 270
    xdotool type --delay 20 'Coffee and tea are served in the hall after the service.'
    click \$text 141 483
    sleep 1.5
    import -window \$text '$out/display-text-window.png'
    import -window root -crop $projector '$out/projection-display-text.png'
    click \$text 481 575
    sleep 1
    import -window root -crop $projector '$out/projection-after-display-text.png'

    # Display File: the file loaded through the File menu, rolled up for two seconds, paused, closed.
    click \$(window '^Versalum\$') 807 19
    sleep 1
    # F is also the key of Information: it first lands on Display File, Return opens it.
    xdotool key f Return
    file=\$(window '^Display File\$')
    sleep 1
    xdotool windowfocus --sync \$file
    xdotool key alt+f l
    open=\$(window '^Open File\$')
    sleep 1
    xdotool type --delay 20 '$home/credits.txt'
    xdotool key Return
    sleep 1
    import -window \$file '$out/display-file-window.png'
    click \$file 106 141
    sleep 1
    import -window root -crop $projector '$out/display-file-rolling-1.png'
    sleep 1
    import -window root -crop $projector '$out/display-file-rolling-2.png'
    click \$file 278 141
    sleep 0.5
    import -window root '$out/display-file-paused.png'
    click \$file 471 194
    sleep 1
    import -window root '$out/after-display-file.png'
    kill \$app
"
grep -i -e 'Font%20Size' -e '^Speed' "$home/.config/Orvanel/Versalum.ini" || true
difference=$(compare -metric AE "$out/projection-before.png" "$out/projection-after.png" /dev/null 2>&1 || true)
echo "screenshots in $out: projection-before settings-dialog position-test projection-test-verse picker font-dialog" \
    "settings-font-chosen projection-after after-save (.png); pixels changed by the new font size: $difference"
[ "${difference%% *}" != 0 ] || { echo "the projection did not change"; exit 1; }
rolled=$(compare -metric AE "$out/display-file-rolling-1.png" "$out/display-file-rolling-2.png" /dev/null 2>&1 || true)
echo "Display Text and Display File: display-text-window projection-display-text projection-after-display-text" \
    "display-file-window display-file-rolling-1 display-file-rolling-2 display-file-paused after-display-file (.png);" \
    "pixels changed by one second of rolling: $rolled"
[ "${rolled%% *}" != 0 ] || { echo "the file did not roll"; exit 1; }
