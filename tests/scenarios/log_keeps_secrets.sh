#!/bin/sh
# Plays a whole scenario with the loyalty and community services on and fails when its log holds any of their keys,
# the device's id (the services' login) or the community's user id.
# Usage: log_keeps_secrets.sh PLAYTEST OPTIONS_FILE SCRIPT
set -u
playtest=$1
options=$(cat "$2")
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# shellcheck disable=SC2086
"$playtest" $options "$3" >"$log" 2>&1
status=$?
if [ $status -ne 0 ]; then
    tail -n 20 "$log"
    echo "the scenario itself failed ($status)"
    exit 1
fi
grep -q "VantoLoyalty -> the session started" "$log" || { echo "the loyalty service never started"; exit 1; }
grep -q "VantoCommunitySDKManager -> logged in" "$log" || { echo "the community login never happened"; exit 1; }
found=0
for secret in 7d0c5e2a-41b9-4f3e-9a6d-2c8b1e5f0a93 Wj4Sk8Lm2Q 0f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c \
    desktop-device cm-user-8812; do
    if grep -nF "$secret" "$log"; then
        echo "the log holds a secret: $secret"
        found=1
    fi
done
exit $found
