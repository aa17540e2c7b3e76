#!/usr/bin/env bash
# Usage: moved_install_test.sh BUILD VERSION
# Installs the build into one prefix, moves the tree somewhere else and runs
# both programs from there: they find their data from where they are.
set -euo pipefail
build=$1 version=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cmake --install "$build" --prefix "$root/first" >/dev/null
mv "$root/first" "$root/moved"
bin=$root/moved/bin
cd "$root"

[ "$("$bin/quillmount-batch" --version)" = "quillmount-batch $version" ]
# A style of the data folder, found through ../share/quillmount/data.
photo=$(find "$root/moved/share/quillmount/data/textures" -type f \( -name '*.jpg' -o -name '*.png' \) | sort | head -n 1)
"$bin/quillmount-batch" --frame-style wood,position=outside -o framed.png "$photo"
[ -s framed.png ]

[ "$("$bin/quillmount" --version)" = "quillmount $version" ]
status=0
"$bin/quillmount" one.jpg two.jpg 2>refused.txt || status=$?
[ "$status" = 2 ]
grep -qx "Try 'quillmount --help' for more information." refused.txt
# The window starts from the moved tree with a picture to open and keeps
# running until stopped (QT_QPA_PLATFORM=offscreen).
status=0
timeout 2 "$bin/quillmount" "$photo" || status=$?
[ "$status" = 124 ]
