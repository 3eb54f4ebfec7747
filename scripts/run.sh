#!/bin/sh
# Installs what is missing, builds, and starts the converter.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
exec ./build/app/ferrowind
