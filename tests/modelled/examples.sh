#!/bin/sh
# Every example of docs/LAB.md gives the output committed beside it. docs/lab/NAME.cmd holds
# the command as the document shows it, run from a scratch directory where docs/ is the
# repository's; docs/lab/NAME.out is its standard output, and every file it writes that
# docs/lab also holds (a chart) must equal that one. The document quotes each command.
# usage: examples.sh SIMDISQUE_LAB SOURCE_DIR
set -u
lab=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
ln -s "$lab" "$work/bin/simdisque-lab"
failed=0
for cmd in "$source"/docs/lab/*.cmd; do
    name=$(basename "$cmd" .cmd)
    command=$(cat "$cmd")
    grep -qF -- "$command" "$source/docs/LAB.md" ||
        { echo "docs/LAB.md does not show $name: $command" >&2; failed=1; }
    run=$work/$name
    mkdir "$run"
    ln -s "$source/docs" "$run/docs"
    (cd "$run" && PATH="$work/bin:$PATH" sh -c "$command" >"$work/$name.out" 2>"$work/$name.err") ||
        { echo "$name failed: $command" >&2; cat "$work/$name.err" >&2; failed=1; continue; }
    if ! cmp -s "$work/$name.out" "$source/docs/lab/$name.out"; then
        echo "$name: the output differs from docs/lab/$name.out:" >&2
        diff "$source/docs/lab/$name.out" "$work/$name.out" | head -20 >&2
        failed=1
    fi
    for written in "$run"/*; do
        [ "$(basename "$written")" = docs ] && continue
        kept=$source/docs/lab/$(basename "$written")
        [ -f "$kept" ] || continue
        cmp -s "$written" "$kept" || { echo "$name: $(basename "$written") differs from docs/lab's" >&2; failed=1; }
    done
done
exit $failed
