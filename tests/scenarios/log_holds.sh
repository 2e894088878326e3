#!/bin/sh
# Plays a scenario and fails unless its log holds every line of EXPECT, each a fixed text found within a line of
# the log. Blank lines and lines starting with # in EXPECT are skipped.
# Usage: log_holds.sh EXPECT PLAYTEST [OPTIONS...] SCRIPT
set -u
expect=$1
shift
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$@" >"$log" 2>&1
status=$?
if [ $status -ne 0 ]; then
    tail -n 20 "$log"
    echo "the scenario itself failed ($status)"
    exit 1
fi
missing=0
while IFS= read -r line; do
    case "$line" in '' | '#'*) continue ;; esac
    if ! grep -qF -- "$line" "$log"; then
        echo "the log lacks: $line"
        missing=1
    fi
done <"$expect"
exit $missing
