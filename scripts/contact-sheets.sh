#!/usr/bin/env bash
# Renders every shipped frame pattern, mask and texture on sample photos
# with the batch tool and gathers the results into contact sheets, the way
# a buyer would look at the collection.
# Usage: scripts/contact-sheets.sh BUILD_DIR OUT_DIR
# Needs ImageMagick and the sample photos of python3-skimage.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
batch=$1/bin/quillmount-batch
out=$2
photos=/usr/lib/python3/dist-packages/skimage/data
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# A 24-megapixel and a 3-megapixel photo (3:2), made from the samples.
convert "$photos/coffee.png" -filter Lanczos -resize 6000x4000 -quality 92 "$work/coffee-24.jpg"
for name in coffee rocket chelsea astronaut motorcycle_left; do
    file=$photos/$name.png; [[ -f $file ]] || file=$photos/$name.jpg
    gravity=center; [[ $name == astronaut ]] && gravity=north  # keep her face in the picture
    convert "$file" -filter Lanczos -resize 2121x1414^ -gravity $gravity -extent 2121x1414 -quality 92 "$work/$name-3.jpg"
done

styles=(simple1 simple2 wood gold modern1 modern2 prof other1 other2)

# Every pattern at 4 % on 24 megapixels, whole repeats: the top left
# corner at full size, where the pattern is shown at its own resolution.
for s in "${!styles[@]}"; do
    style=${styles[$s]}
    index=0
    for pattern in $(ls "$top/data/frame/$style" | grep -Ei '\.(png|jpg)$' | sort -V); do
        "$batch" --frame-style "$style,index=$index,size=4%,fit,position=outside" -o "$work/full.jpg" "$work/coffee-24.jpg"
        convert "$work/full.jpg" -crop 420x280+0+0 +repage -set label "$style/${pattern%.*}" \
                "$work/corner-$s-$(printf %02d $index).png"
        index=$((index + 1))
    done
done
montage -font DejaVu-Sans -pointsize 13 "$work"/corner-*.png -tile 7x -geometry 300x200+4+4 -background '#d8d8d8' \
        -quality 82 "$out/frames-corners.jpg"

# A frame of each style round whole photos of 3 megapixels (STYLE:INDEX),
# and a double mat inside a gilded frame.
showcase=(simple1:4 simple2:0 wood:6 gold:4 modern1:2 modern2:3 other1:1 other2:0)
photo_names=(coffee rocket chelsea astronaut motorcycle_left)
for i in "${!showcase[@]}"; do
    style=${showcase[$i]%:*}; index=${showcase[$i]#*:}; photo=${photo_names[$((i % 5))]}
    name=$(ls "$top/data/frame/$style" | grep -Ei '\.(png|jpg)$' | sort -V | sed -n "$((index + 1))p")
    "$batch" --frame-style "$style,index=$index,size=4%,fit,position=outside" -o "$work/framed.jpg" "$work/$photo-3.jpg"
    convert "$work/framed.jpg" -resize 560x -set label "$style/${name%.*}" "$work/photo-$i.png"
done
"$batch" --frame-style "prof,index=3,size=8%,fit,position=outside" --frame-style "gold,index=2,size=4%,fit,position=outside" \
         -o "$work/framed.jpg" "$work/chelsea-3.jpg"
convert "$work/framed.jpg" -resize 560x -set label "prof/double-mat in gold/bead" "$work/photo-9.png"
montage -font DejaVu-Sans -pointsize 14 "$work"/photo-*.png -tile 3x -geometry +6+6 -background '#d8d8d8' \
        -quality 85 "$out/frames-photos.jpg"

# Every mask over a texture, turn by turn through the textures.
textures=("$top"/data/textures/*)
k=0
for style in rect oval other; do
    index=0
    for mask in $(ls "$top/data/mask/$style" | grep -Ei '\.png$' | sort -V); do
        texture=${textures[$((k % ${#textures[@]}))]}
        "$batch" --mask-style "$style,index=$index,keep-proportions,background=texture:$texture" \
                 -o "$work/masked.jpg" "$work/${photo_names[$((k % 5))]}-3.jpg"
        convert "$work/masked.jpg" -resize 400x \
                -set label "$style/${mask%.*} on $(basename "${texture%.*}")" "$work/mask-$(printf %02d $k).png"
        index=$((index + 1)); k=$((k + 1))
    done
done
montage -font DejaVu-Sans -pointsize 13 "$work"/mask-*.png -tile 6x -geometry +4+4 -background '#d8d8d8' \
        -quality 82 "$out/masks-textures.jpg"
ls -l "$out"
