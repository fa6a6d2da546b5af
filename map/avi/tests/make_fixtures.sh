#!/bin/sh
# Picture fixtures for the writer's tests, made with ffmpeg's test source:
#   make_fixtures.sh <folder>
# pic64x48.bmp/.gif/.jpg (one picture in three formats), pic64x48.ico (an
# icon), frame1.bmp .. frame3.bmp (101 x 75, three different frames), and
# topdown.avi (ffmpeg's own uncompressed movie, stored top-down).
set -eu
out="$1"
mkdir -p "$out"
ff() { ffmpeg -v error -y "$@"; }
ff -f lavfi -i testsrc=size=64x48:rate=1 -frames:v 1 "$out/pic64x48.bmp"
ff -f lavfi -i testsrc=size=64x48:rate=1 -frames:v 1 "$out/pic64x48.gif"
ff -f lavfi -i testsrc=size=64x48:rate=1 -frames:v 1 "$out/pic64x48.jpg"
ff -f lavfi -i testsrc=size=64x48:rate=1 -frames:v 1 -c:v bmp "$out/pic64x48.ico"
ff -f lavfi -i testsrc=size=101x75:rate=1 -frames:v 3 -start_number 1 "$out/frame%d.bmp"
ff -f lavfi -i testsrc=size=32x24:rate=15 -frames:v 2 -c:v rawvideo -pix_fmt bgr24 "$out/topdown.avi"
