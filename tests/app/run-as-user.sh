#!/bin/sh
# Runs a test program as an ordinary user: root may write any folder, so a test of what happens in
# a folder the user cannot write needs another user. Under root the program and the leak
# suppressions are copied to a scratch folder that the user nobody can reach, and run from there.
# usage: run-as-user.sh <program> <lsan suppressions>
set -eu
program=$1
suppressions=$2
if [ "$(id -u)" != 0 ]; then
    exec "$program"
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$program" "$suppressions" "$scratch/"
chmod 755 "$scratch"
chmod 644 "$scratch/$(basename "$suppressions")"
cd "$scratch"
LSAN_OPTIONS="suppressions=$scratch/$(basename "$suppressions"):print_suppressions=0" \
    setpriv --reuid=65534 --regid=65534 --clear-groups "$scratch/$(basename "$program")"
