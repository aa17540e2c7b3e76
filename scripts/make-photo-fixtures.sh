#!/usr/bin/env bash
# Makes the small photographs of tests/data/photos the way cameras, phones
# and web tools store them, with Debian's own tools (ImageMagick, exiftool,
# heif-enc, avifenc, cwebp, img2webp, cjxl). The results are checked in;
# run this only to change them.
#
# Every picture shows the same upright scene, "scene.png": four coloured
# quarters, so a picture that comes out turned or mirrored shows at once.
set -euo pipefail
out=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/data/photos
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
cd "$work"
# PNGs without gamma or primaries chunks: plain sRGB for every tool.
export MAGICK_PNG="-define png:exclude-chunks=gAMA,cHRM,sRGB,bKGD,date,time"

# 32 x 24: red top left, green top right, blue bottom left, white bottom right.
convert -size 32x24 xc:white $MAGICK_PNG \
  -fill '#d02020' -draw 'rectangle 0,0 15,11' -fill '#20b020' -draw 'rectangle 16,0 31,11' \
  -fill "#2040d0" -draw "rectangle 0,12 15,23" "PNG24:$out/scene.png"

# What a camera stores for EXIF orientation N: the scene turned back, so
# that applying N brings it upright again.
stored() {
  case $1 in
    1) echo "" ;; 2) echo "-flop" ;; 3) echo "-rotate 180" ;; 4) echo "-flip" ;;
    5) echo "-transpose" ;; 6) echo "-rotate -90" ;; 7) echo "-transverse" ;; 8) echo "-rotate 90" ;;
  esac
}
for n in 1 2 3 4 5 6 7 8; do
  # shellcheck disable=SC2046
  convert "$out/scene.png" $(stored $n) -quality 95 -sampling-factor 1x1 "orientation-$n.jpg"
  exiftool -q -overwrite_original -Orientation#=$n "orientation-$n.jpg"
  cp "orientation-$n.jpg" "$out/"
done
convert "$out/scene.png" $(stored 6) $MAGICK_PNG stored6.png
cp stored6.png orientation-6.png
exiftool -q -overwrite_original -Orientation#=6 orientation-6.png
convert stored6.png -compress lzw orientation-6.tif
exiftool -q -overwrite_original -IFD0:Orientation#=6 orientation-6.tif
cwebp -quiet -lossless stored6.png -o orientation-6.webp
exiftool -q -overwrite_original -Orientation#=6 orientation-6.webp
# AVIF turns by its container: three quarter turns counter-clockwise (irot 3) of
# what is stored as orientation 6 wants.
avifenc -l --irot 3 stored6.png orientation-irot.avif >/dev/null
cp orientation-6.png orientation-6.tif orientation-6.webp orientation-irot.avif "$out/"

# A camera photograph with the metadata people care about, turned on its
# side, with an EXIF thumbnail of the old picture.
convert "$out/scene.png" -resize 8x6 thumb.jpg
convert "$out/scene.png" $(stored 6) -quality 96 -sampling-factor 1x1 -density 300 -units PixelsPerInch camera.jpg
exiftool -q -overwrite_original -Orientation#=6 -Make=Quillcam -Model="QC-1" \
  -DateTimeOriginal="2026:07:14 10:30:00" -GPSLatitude=48.8584 -GPSLatitudeRef=N \
  -GPSLongitude=2.2945 -GPSLongitudeRef=E -XMP-dc:Title="Tower at noon" -IPTC:Keywords=holiday \
  -XResolution=300 -YResolution=300 -ResolutionUnit=inches "-ThumbnailImage<=thumb.jpg" camera.jpg
cp camera.jpg "$out/"

# The new formats, still and animated, and a TIFF of two pages.
heif-enc -q 90 "$out/scene.png" -o "$out/scene.heic" >/dev/null
avifenc -s 8 "$out/scene.png" "$out/scene.avif" >/dev/null
cwebp -quiet -q 90 "$out/scene.png" -o "$out/scene.webp"
cjxl "$out/scene.png" "$out/scene.jxl" >/dev/null 2>&1
convert "$out/scene.png" -negate $MAGICK_PNG second.png
convert "$out/scene.png" -rotate 180 $MAGICK_PNG third.png
img2webp -lossless "$out/scene.png" second.png third.png -o "$out/three-frames.webp" >/dev/null 2>&1
convert -delay 20 "$out/scene.png" second.png third.png "$out/three-frames.gif"
convert "$out/scene.png" second.png -compress lzw "$out/two-pages.tif"
ls -l "$out"
