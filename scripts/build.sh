#!/bin/sh
# Configures and builds everything into build/ (the program folder is build/app).
set -eu
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFERROWIND_WERROR=ON
cmake --build build
