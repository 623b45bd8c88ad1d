#!/bin/sh
# Runs the tests of a test program that match a filter once more as an
# unprivileged user (nobody), in a folder of its own: what the store holds must
# not depend on root's way past file permissions. Skipped (exit 77) when not
# run as root, whose tests already run unprivileged, or without setpriv.
#
# usage: as_unprivileged_user.sh <test program> <gtest filter>
set -u
program=$1
filter=$2
if [ "$(id -u)" != 0 ]; then
  echo "not run as root: the tests already run as an unprivileged user"
  exit 77
fi
if ! command -v setpriv >/dev/null 2>&1; then
  echo "setpriv is missing: the tests cannot run as another user"
  exit 77
fi
folder=$(mktemp -d) || exit 1
trap 'rm -rf "$folder"' EXIT
chown 65534:65534 "$folder" || exit 1
setpriv --reuid=65534 --regid=65534 --clear-groups -- \
  env HOME="$folder" TMPDIR="$folder" QUORIN_TEST_DATA_DIR="$folder" "$program" --gtest_filter="$filter"
