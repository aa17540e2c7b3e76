#!/usr/bin/env bash
# PNG writing and reading against Pillow, as the user waits: whole processes
# from start to exit, wall-clock seconds, best of RUNS, the runs of each pair
# interleaved, on a 6000 x 4000 picture (gradients with grain, as
# bench/compare_peers.sh makes it, and the same after a JPEG round trip,
# which is smoother, like a photograph). The batch tool runs with its
# default threads (both cores) and with -j 1 (one thread). Prints times,
# ours / Pillow (target for writing: at most 0.33) and the file sizes
# (target: at most 1.10 x Pillow's).
#
#   bench/png_vs_pillow.sh            builds into build-bench/ first
#   QUILLMOUNT_BUILD_DIR=dir RUNS=7 bench/png_vs_pillow.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${QUILLMOUNT_BUILD_DIR:-$top/build-bench}
runs=${RUNS:-5}
work=$(mktemp -d "${TMPDIR:-/tmp}/quillmount-png.XXXXXX")
trap 'rm -rf "$work"' EXIT
python=/usr/bin/python3

if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    cmake -S "$top" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLMOUNT_GUI=OFF \
        -DQUILLMOUNT_TESTS=OFF >/dev/null
fi
cmake --build "$build_dir" --target quillmount-batch >/dev/null
batch="$(cd "$build_dir" && pwd)/bin/quillmount-batch"

cd "$work"
"$python" - <<'PY'
from PIL import Image
size = (6000, 4000)
grain = Image.effect_noise(size, 32)
across = Image.linear_gradient("L").rotate(90).resize(size)
round_ = Image.radial_gradient("L").resize(size)
down = Image.linear_gradient("L").resize(size)
picture = Image.merge("RGB", (Image.blend(across, grain, 0.35), Image.blend(round_, grain, 0.3),
                              Image.blend(down, grain, 0.4)))
picture.save("grain.ppm")
picture.save("photo.jpg", quality=90)
Image.open("photo.jpg").save("photo.ppm")
PY

# seconds COMMAND...: wall seconds of one run.
seconds() {
    /usr/bin/time -f "%e" -o time.txt "$@" >/dev/null 2>run.err || { cat run.err >&2; return 1; }
    cat time.txt
}
best() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'; }

for picture in grain photo; do
    pil_write=("$python" -c "from PIL import Image; Image.open('$picture.ppm').save('pil.png')")
    pil_read=("$python" -c "from PIL import Image; Image.open('pil.png').load()")
    ours=""; ours1=""; pil=""; ours_read=""; pil_read_best=""
    for _ in $(seq "$runs"); do
        ours=$(best "$(seconds "$batch" -o ours.png "$picture.ppm")" "$ours")
        ours1=$(best "$(seconds "$batch" -j 1 -o ours1.png "$picture.ppm")" "$ours1")
        pil=$(best "$(seconds "${pil_write[@]}")" "$pil")
        ours_read=$(best "$(seconds "$batch" -j 1 -o back.ppm pil.png)" "$ours_read")
        pil_read_best=$(best "$(seconds "${pil_read[@]}")" "$pil_read_best")
    done
    ours_size=$(stat -c %s ours.png)
    pil_size=$(stat -c %s pil.png)
    awk -v p="$picture" -v o="$ours" -v o1="$ours1" -v q="$pil" -v os="$ours_size" -v ps="$pil_size" \
        -v r="$ours_read" -v qr="$pil_read_best" 'BEGIN {
        printf "%-6s write: ours %.2fs (%.2f x Pillow), -j 1 %.2fs (%.2f x), Pillow %.2fs; target <= 0.33: %s\n",
               p, o, o / q, o1, o1 / q, q, (o / q <= 0.33) ? "meets" : "MISSES"
        printf "%-6s size:  ours %d bytes, Pillow %d bytes, %.3f x; target <= 1.10: %s\n",
               p, os, ps, os / ps, (os / ps <= 1.10) ? "meets" : "MISSES"
        printf "%-6s read (Pillow'"'"'s file, to PPM): ours -j 1 %.2fs, Pillow load %.2fs\n", p, r, qr }'
done
