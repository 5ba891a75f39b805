#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Brings the web preset's site up to date before the browser tests serve it: nothing to do when
# it is. Without emscripten the site stays as it is and the tests skip, or this fails under CI.
#   build_site.sh SOURCE-FOLDER
cd "$1" || exit 1
if ! command -v emcc >/dev/null 2>&1; then
    if [ -n "${CI:-}" ]; then
        echo "FAIL: emscripten is not installed (CI needs it)"
        exit 1
    fi
    echo "emscripten is not installed: the browser tests serve the site as it is"
    exit 0
fi
if [ ! -f build/web/build.ninja ]; then
    cmake --preset web >/dev/null || exit 1
fi
exec cmake --build --preset web -j 4
