#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# mandoc reports nothing at the level of warnings or above (style hints, such as long source
# lines, are below it).
#   man_page_lint.sh PAGE...
if ! command -v mandoc >/dev/null 2>&1; then
    echo "SKIP: mandoc is not installed"
    exit 77
fi
report=$(mandoc -T lint -W warning "$@" 2>&1)
status=$?
if [ "$status" -ne 0 ] || [ -n "$report" ]; then
    echo "FAIL: mandoc (status $status):" >&2
    echo "$report" >&2
    exit 1
fi
echo "PASS"
