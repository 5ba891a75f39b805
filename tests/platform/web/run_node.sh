#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs one browser test script; without node the test skips, or fails under CI.
if ! command -v node >/dev/null 2>&1; then
    if [ -n "${CI:-}" ]; then
        echo "FAIL: node is not installed (CI needs it)"
        exit 1
    fi
    echo "SKIP: node is not installed"
    exit 77
fi
cd "$(dirname "$1")" && exec node "$@"
