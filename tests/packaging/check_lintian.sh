#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs lintian, Debian's package checker, on the package that check_deb.sh
# packed: any error or warning fails; the informational and pedantic notes are
# listed and pass.
#   check_lintian.sh DEB_DIR
set -uo pipefail
debs=("$1"/kennlinien_*.deb)
if [ "${#debs[@]}" -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "FAIL: expected one package in $1, found: ${debs[*]}" >&2
    exit 1
fi
# lintian names each finding with a letter: E error, W warning, I info,
# P pedantic, X experimental, O overridden, C classification. It ends with
# status 2 when it reports errors or warnings, and with another status when it
# could not check the package.
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
lintian --display-info --pedantic --fail-on error,warning "${debs[0]}" >"$log" 2>&1
status=$?
grep -v '^running with root privileges is not recommended!$' "$log"
if ((status == 2)) || grep -qE '^[EW]: ' "$log"; then
    echo "FAIL: lintian reports errors or warnings (above)" >&2
    exit 1
fi
if ((status)); then
    echo "FAIL: lintian could not check the package (status $status)" >&2
    exit 1
fi
echo "no errors and no warnings"
