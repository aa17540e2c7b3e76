#!/usr/bin/env bash
# The batch tool against the peers packaged by Debian, as the user waits:
# whole processes from start to exit, wall-clock seconds, one thread each
# (quillmount-batch -j 1, VIPS_CONCURRENCY=1; Pillow and djpeg use one),
# on a 6000 x 4000 picture, the runs of every pair interleaved in the same
# run, best of RUNS. Prints ours / peer (below 1: we are faster) against the
# target, and the peak memory of the builders as a multiple of the picture.
#
#   bench/compare_peers.sh            builds into build-bench/ first
#   QUILLMOUNT_BUILD_DIR=dir RUNS=7 bench/compare_peers.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(realpath -m "${QUILLMOUNT_BUILD_DIR:-$top/build-bench}")
runs=${RUNS:-5}
work=$(mktemp -d "${TMPDIR:-/tmp}/quillmount-peers.XXXXXX")
trap 'rm -rf "$work"' EXIT

install_missing() {
    local missing=()
    for pkg in libvips-tools python3-pil libjpeg-turbo-progs time; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

install_missing
if [ -f "$build_dir/CMakeCache.txt" ]; then
    cmake "$build_dir" >/dev/null
else
    cmake -S "$top" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLMOUNT_GUI=OFF \
        -DQUILLMOUNT_TESTS=OFF >/dev/null
fi
cmake --build "$build_dir" --target quillmount-batch >/dev/null
batch="$build_dir/bin/quillmount-batch"
export VIPS_CONCURRENCY=1
python=/usr/bin/python3

cd "$work"
# A 6000 x 4000 test picture: gradients with grain, as PPM and as a JPEG of
# quality 90 (about 9 MB, like a photograph of that size).
"$python" - <<'PY'
from PIL import Image
size = (6000, 4000)
grain = Image.effect_noise(size, 32)
across = Image.linear_gradient("L").rotate(90).resize(size)
round_ = Image.radial_gradient("L").resize(size)
down = Image.linear_gradient("L").resize(size)
picture = Image.merge("RGB", (Image.blend(across, grain, 0.35), Image.blend(round_, grain, 0.3),
                              Image.blend(down, grain, 0.4)))
picture.save("photo.jpg", quality=90)
picture.save("photo.ppm")
PY
picture_kb=$((6000 * 4000 * 3 / 1024))

# Pillow's recipe for the same shadow: Gaussian blur of the alpha plane,
# moved by the offsets, composited onto silver, the picture pasted on top.
cat > pillow_shadow.py <<'PY'
import sys
from PIL import Image, ImageFilter
radius, dx, dy = 3, 3, 3
picture = Image.open(sys.argv[1]).convert("RGB")
w, h = picture.size
grow = max(2 * max(abs(dx), abs(dy)) + int(radius * 5), 1)
shift = grow // 2
size = (w + grow, h + grow)
alpha = Image.new("L", size, 0)
alpha.paste(255, (shift, shift, shift + w, shift + h))
moved = Image.new("L", size, 0)
moved.paste(alpha.filter(ImageFilter.GaussianBlur(radius)), (dx, dy))
shadow = Image.new("RGBA", size, (0, 0, 0, 0))
shadow.putalpha(moved)
canvas = Image.new("RGBA", size, (192, 192, 192, 255))
canvas.alpha_composite(shadow)
canvas.paste(picture, (shift, shift))
canvas.convert("RGB").save(sys.argv[2])
PY

# once COMMAND...: "seconds kilobytes" of one run.
once() {
    /usr/bin/time -f "%e %M" -o time.txt "$@" >/dev/null 2>run.err || { cat run.err >&2; return 1; }
    cat time.txt
}

# pair OURS_COMMAND -- PEER_COMMAND: both run RUNS times, alternately;
# prints "ours_best peer_best ours_peak_kb".
pair() {
    local ours=() peer=() side=ours
    for arg in "$@"; do
        if [ "$arg" = "--" ]; then side=peer; continue; fi
        if [ $side = ours ]; then ours+=("$arg"); else peer+=("$arg"); fi
    done
    local best_ours="" best_peer="" peak=0 line
    for _ in $(seq "$runs"); do
        # Both sides write new files, as when exporting under a new name: the
        # batch tool syncs a file it replaces to the disk before the rename
        # (so a crash cannot leave neither the old picture nor the new one),
        # which the peers never do, and that wait is the disk's, not the work's.
        find . -maxdepth 1 -type f \( -name '*.ppm' -o -name '*.png' \) ! -name 'photo.*' -delete
        line=$(once "${ours[@]}")
        best_ours=$(awk -v a="${line% *}" -v b="$best_ours" 'BEGIN { print (b == "" || a < b) ? a : b }')
        peak=$(( ${line#* } > peak ? ${line#* } : peak ))
        line=$(once "${peer[@]}")
        best_peer=$(awk -v a="${line% *}" -v b="$best_peer" 'BEGIN { print (b == "" || a < b) ? a : b }')
    done
    echo "$best_ours $best_peer $peak"
}

rows=()
# row WHAT PEER_NAME TARGET "OURS PEER PEAK": one line of the table.
row() {
    read -r ours peer peak <<<"$4"
    rows+=("$(awk -v what="$1" -v name="$2" -v target="$3" -v ours="$ours" -v peer="$peer" -v peak="$peak" \
        -v picture="$picture_kb" 'BEGIN {
        ratio = ours / peer
        printf "%-36s ours %6.3fs  %-13s %6.3fs  ours/peer %5.2f  target <= %-4s %-6s peak %.2f x picture",
               what, ours, name, peer, ratio, target, (ratio <= target) ? "meets" : "MISSES", peak / picture }')")
}

echo "Measuring (wall seconds, best of $runs, one thread each)..." >&2
lanczos_ours="$batch -j 1 --resize 1500,1000,lanczos3 -o small.ppm photo.ppm"
lanczos_pil=("$python" -c 'from PIL import Image
Image.open("photo.ppm").resize((1500, 1000), Image.LANCZOS).save("small-pil.ppm")')
# shellcheck disable=SC2086
row "Lanczos3 to 1500x1000, PPM to PPM" "vips reduce" 0.67 \
    "$(pair $lanczos_ours -- vips reduce photo.ppm small-vips.ppm 4 4 --kernel lanczos3)"
# shellcheck disable=SC2086
row "Lanczos3 to 1500x1000, PPM to PPM" "Pillow" 0.4 "$(pair $lanczos_ours -- "${lanczos_pil[@]}")"
row "rotate 90, PPM to PPM" "vips rot" 1.0 \
    "$(pair "$batch" -j 1 --rotate 90 -o turned.ppm photo.ppm -- vips rot photo.ppm turned-vips.ppm d90)"
row "JPEG to PPM" "djpeg" 1.15 \
    "$(pair "$batch" -j 1 -o decoded.ppm photo.jpg -- djpeg -outfile decoded-djpeg.ppm photo.jpg)"
row "shadow 3,3,3, PPM to PPM" "Pillow" 0.33 \
    "$(pair "$batch" -j 1 --shadow 3,3,3 -o shadow.ppm photo.ppm -- "$python" pillow_shadow.py photo.ppm shadow-pil.ppm)"
row "PNG write (PPM to PNG)" "Pillow save" 0.33 \
    "$(pair "$batch" -j 1 -o written.png photo.ppm -- "$python" -c 'from PIL import Image
Image.open("photo.ppm").save("written-pil.png")')"
ls -l written.png written-pil.png | awk '{ printf "PNG sizes: %s %d bytes\n", $9, $5 }' >&2

echo
printf '%s\n' "${rows[@]}"

# Peak memory (the operating system's accounting) of whole runs, as a
# multiple of the 72 MB picture.
echo
for work_item in "--mask-style oval -o m.ppm photo.ppm:2.5" "--shadow 3,3,3 -o m.ppm photo.ppm:2.3" \
                 "--resize 1500,1000,lanczos3 -o m.ppm photo.ppm:" "--rotate 90 -o m.ppm photo.ppm:"; do
    target=${work_item##*:}
    # shellcheck disable=SC2086
    /usr/bin/time -f "%M" -o time.txt "$batch" -j 1 ${work_item%:*}
    awk -v what="${work_item%:*}" -v peak="$(cat time.txt)" -v picture="$picture_kb" -v target="$target" 'BEGIN {
        ratio = peak / picture
        printf "peak memory %-40s %5d MB = %.2f x the picture", what, peak / 1024, ratio
        if (target != "") printf "  target <= %s %s", target, (ratio <= target) ? "meets" : "MISSES"
        printf "\n" }'
done
