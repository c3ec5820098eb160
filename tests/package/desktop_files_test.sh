#!/bin/bash
# The launcher, the AppStream metainfo and the manual pages pass their validators.
# Usage: desktop_files_test.sh DESKTOP METAINFO MANPAGE...
set -u
for tool in desktop-file-validate appstreamcli groff; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed (scripts/setup-deps installs it)"
        exit 77
    fi
done
desktop=$1 metainfo=$2
shift 2
status=0
desktop-file-validate "$desktop" || status=1
appstreamcli validate --no-net "$metainfo" || status=1
for page in "$@"; do
    # groff's warnings (unknown requests or macros, lines it cannot fit) on stderr.
    warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
    if [[ -n $warnings ]]; then
        echo "FAILED: $page: $warnings"
        status=1
    fi
    for section in NAME SYNOPSIS DESCRIPTION '"DATA FILE FORMAT"' OPTIONS '"EXIT STATUS"' FILES; do
        grep -qx "\.SH $section" "$page" || { echo "FAILED: $page has no section $section"; status=1; }
    done
done
exit $status
