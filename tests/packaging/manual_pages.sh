#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every option a program's --help names is in its manual page, and --version,
# the manual and the build agree on the version.
#   manual_pages.sh PROGRAM_DIR MAN_DIR VERSION
set -uo pipefail
bin=$1 man=$2 version=$3
failed=0
bad() { echo "FAILED: $*"; failed=$((failed + 1)); }
for entry in zarnet:6 zarnet-netbot:6 zarnet-services:8; do
  program=${entry%:*} page="$man/${program}.${entry#*:}"
  help=$("$bin/$program" --help) || bad "$program --help failed"
  options=$(grep -o -- '--[a-z][a-z-]*' <<< "$help" | sort -u)
  [ -n "$options" ] || bad "$program --help names no option"
  for option in $options; do
    # The page writes each '-' as '\-'.
    grep -qF -- "${option//-/\\-}" "$page" || bad "$page lacks $option"
  done
  [ "$("$bin/$program" --version)" = "$program $version" ] || bad "$program --version: $("$bin/$program" --version)"
  grep -q "^\.TH .* \"Zarnet $version\"" "$page" || bad "$page does not name version $version"
  # man reads the page without a warning.
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 > /dev/null)
  [ -z "$warnings" ] || bad "$page: $warnings"
done
echo "manual pages: $failed failed"
[ "$failed" = 0 ]
