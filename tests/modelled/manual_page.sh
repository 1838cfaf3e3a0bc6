#!/bin/sh
# simdisque-lab's manual page names every option that the --help of its commands names,
# and no other.
# usage: manual_page.sh SIMDISQUE_LAB PAGE
set -u
lab=$1 page=$2
options() { grep -oE -- '(^|[^a-z-])--[a-z][a-z-]*' | grep -oE -- '--[a-z][a-z-]*' | sort -u; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sed 's/\\-/-/g' "$page" | options >"$work/page"
{ "$lab" --help; for c in run sweep exercise validate; do "$lab" "$c" --help; done; } | options >"$work/help"
if ! cmp -s "$work/page" "$work/help"; then
    echo "the manual page and --help name different options (< the page, > --help):" >&2
    diff "$work/page" "$work/help" | grep '^[<>]' >&2
    exit 1
fi
grep -q '^\.TH SIMDISQUE.*LAB 1 ' "$page" || { echo "$page has no .TH line" >&2; exit 1; }
