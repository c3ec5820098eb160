#!/bin/bash
# PROGRAM --version prints exactly EXPECTED and exits 0, without a display to connect to.
# Usage: version_test.sh PROGRAM EXPECTED
set -u
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$1" --version 2>&1)
status=$?
if [[ $status -ne 0 || $out != "$2" ]]; then
    echo "FAILED: $1 --version exited $status and printed:"
    echo "$out"
    echo "expected: $2"
    exit 1
fi
