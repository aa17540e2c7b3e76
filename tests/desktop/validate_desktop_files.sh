#!/usr/bin/env bash
# Usage: validate_desktop_files.sh BUILD/desktop
# Runs the validators a Debian package is checked with over the configured
# desktop entry, AppStream metadata and manual pages. Exit 77: a validator
# is not installed (scripts/packages.txt lists them).
set -euo pipefail
dir=$1
for tool in desktop-file-validate appstreamcli groff; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
desktop-file-validate "$dir"/*.desktop
appstreamcli validate --no-net --explain "$dir"/*.metainfo.xml
for page in "$dir"/*.1; do
    warnings=$(groff -man -ww -z "$page" 2>&1)
    if [ -n "$warnings" ]; then
        echo "$page:"
        echo "$warnings"
        exit 1
    fi
done
