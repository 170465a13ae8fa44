#!/bin/sh
# PDF pages, pictures and a motion background on a real X server, as an operator uses them: a service order
# holding a PDF of three pages, a folder of two pictures (one 3:2, one standing) and a notice, over a looping
# video background; the service stepped with Page Down on the console. The media are made here: the pictures
# and the video by GStreamer's test sources, the PDF written by hand below. Saves screenshots of the console
# with the Service Order window and of the projection at each step, for review.
# Usage: tests/projection/xvfb-media-e2e.sh <build-folder> [output-folder]   (XVFB_DISPLAY=NN picks the display)
set -eu
build=${1:?build folder}
out=${2:-/tmp}
mkdir -p "$out"
session=$(cd "$(dirname "$0")/../common" && pwd)/xvfb-session.sh
. "$session"
xvfb_require Xvfb import xdotool gst-launch-1.0 python3
xvfb_home
media="$home/media"
mkdir -p "$media/camp"
gst() { gst-launch-1.0 -q "$@" >/dev/null 2>&1; }
gst videotestsrc num-buffers=1 pattern=smpte ! video/x-raw,width=900,height=600 ! pngenc ! filesink location="$media/camp/1.png"
gst videotestsrc num-buffers=1 pattern=pinwheel ! video/x-raw,width=400,height=600 ! pngenc ! filesink location="$media/camp/2.png"
gst videotestsrc num-buffers=150 pattern=ball ! video/x-raw,width=1280,height=720,framerate=30/1,format=I420 \
    ! openh264enc ! h264parse ! mp4mux ! filesink location="$media/loop.mp4" || true
[ -s "$media/loop.mp4" ] || { echo "no H.264 encoder: no motion background"; rm -f "$media/loop.mp4"; }
# Three A4 pages, each its number large and a coloured bar: the smallest PDF a reader takes, offsets counted.
python3 - "$media/Sermon.pdf" <<'PY'
import sys
pages = 3
objs = ["<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [%s] /Count %d >>" % (" ".join("%d 0 R" % (4 + 2 * i) for i in range(pages)), pages),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
colours = ["0.8 0.1 0.1", "0.1 0.6 0.1", "0.1 0.2 0.8"]
for i in range(pages):
    text = "%s rg 50 700 495 80 re f 0 g BT /F1 160 Tf 250 380 Td (%d) Tj ET BT /F1 28 Tf 160 250 Td (Page %d of %d) Tj ET" % (colours[i], i + 1, i + 1, pages)
    objs.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> >> /Contents %d 0 R >>" % (5 + 2 * i))
    objs.append("<< /Length %d >>\nstream\n%s\nendstream" % (len(text), text))
out = b"%PDF-1.4\n"
offsets = []
for n, body in enumerate(objs, 1):
    offsets.append(len(out))
    out += ("%d 0 obj\n%s\nendobj\n" % (n, body)).encode()
xref = len(out)
out += ("xref\n0 %d\n0000000000 65535 f \n" % (len(objs) + 1)).encode()
for o in offsets:
    out += ("%010d 00000 n \n" % o).encode()
out += ("trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objs) + 1, xref)).encode()
open(sys.argv[1], "wb").write(out)
PY
services="$home/Documents/Orvanel/Versalum/Services"
mkdir -p "$services"
printf '# Versalum service order\r\n#+pdf\t%s\r\n#+pictures\t%s\r\nnotice\tCoffee and cake in the hall\r\n' \
    "$media/Sermon.pdf" "$media/camp" > "$services/Media.vso"
# Past the first run: the computer screen 1920 wide, the projector 1280 x 720 beside it; the video behind.
{
    printf '[Computer%%20Settings]\nFirst%%20Run=False\nLast%%20Service%%20Order=%s\n' "$services/Media.vso"
    printf '[Projector%%20Settings]\nX=1920\nY=0\nW=1280\nH=720\n'
    [ -s "$media/loop.mp4" ] && printf '[Background%%20Settings]\nFile=%s\n' "$media/loop.mp4"
} > "$home/.config/Orvanel/Versalum.ini"

xvfb_session
in_session sh -c "
    set -eu
    . '$session'
    '$build/bin/versalum' FAST > '$home/versalum.log' 2>&1 &
    app=\$!
    sleep 5
    console=\$(window '^Versalum\$')
    projection=\$(window 'Projection')
    xdotool windowfocus --sync \$console
    xdotool key alt+o
    sleep 1.5
    import -window root '$out/media-prepared.png'
    shot() { sleep 1.5; import -window \$projection '$out/media-'\$1'.png'; }
    xdotool windowfocus --sync \$console
    xdotool key Next; shot pdf-page1
    import -window root '$out/media-console-page1.png'
    xdotool key Next; shot pdf-page2
    xdotool key Next; xdotool key Next; shot picture-wide
    xdotool key Next; shot picture-standing
    xdotool key Next; shot notice-over-video
    sleep 0.7; import -window \$projection '$out/media-notice-over-video-later.png'
    xdotool key Prior; shot back-to-picture
    import -window root '$out/media-console-end.png'
    eval \$(xdotool getwindowgeometry --shell \$console)
    xdotool windowfocus --sync \$console
    xdotool mousemove \$((X + 807)) \$((Y + 19)) click 1
    sleep 1
    xdotool key x
    wait_exit \$app
    cat '$home/versalum.log'
"
echo "screenshots in $out: media-prepared media-pdf-page1 media-console-page1 media-pdf-page2 media-picture-wide" \
    "media-picture-standing media-notice-over-video(-later) media-back-to-picture media-console-end (.png)"
