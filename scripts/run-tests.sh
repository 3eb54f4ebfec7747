#!/bin/sh
# Installs what is missing, builds, and runs every test suite.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
# Window tests use the offscreen platform; the player's tests need a private runtime folder.
export QT_QPA_PLATFORM=offscreen
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
ctest --test-dir build --output-on-failure --timeout 600
