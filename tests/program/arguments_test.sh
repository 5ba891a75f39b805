#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The real binary with arguments: --help and --version answer on standard output with status 0,
# anything else gets one line on standard error and status 2. None of them may touch the
# terminal, so each runs on a pseudo-terminal whose settings are compared before and after.
#   arguments_test.sh <krombix binary> <project version>
set -u
binary=${1:?binary}
version=${2:?version}
command -v script >/dev/null 2>&1 || { echo "script (util-linux) not installed: skipped"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/krombix-arguments.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Runs the binary with the arguments on a pseudo-terminal (standard error kept apart), and
# records the terminal's settings before and after and the exit status.
run_on_terminal() {
    local quoted
    quoted=$(printf ' %q' "$@")
    cat >"$work/run.sh" <<RUN
stty -a >"$work/stty.before"
env -u DISPLAY -u WAYLAND_DISPLAY "$binary"$quoted >"$work/out" 2>"$work/err"
echo \$? >"$work/status"
stty -a >"$work/stty.after"
RUN
    script -qec "bash $work/run.sh" /dev/null >"$work/terminal" </dev/null
}

expect_terminal_untouched() {
    cmp -s "$work/stty.before" "$work/stty.after" || fail "$1: the terminal settings changed"
    ! grep -q $'\e' "$work/out" "$work/err" "$work/terminal" || fail "$1: escape sequences written"
}

run_on_terminal --help
[ "$(cat "$work/status")" = 0 ] || fail "--help: status $(cat "$work/status")"
grep -q '^Usage: krombix' "$work/out" || fail "--help: no usage on standard output"
[ ! -s "$work/err" ] || fail "--help: wrote to standard error"
expect_terminal_untouched --help

run_on_terminal --version
[ "$(cat "$work/status")" = 0 ] || fail "--version: status $(cat "$work/status")"
[ "$(cat "$work/out")" = "krombix $version" ] || fail "--version printed '$(cat "$work/out")'"
expect_terminal_untouched --version

for arguments in "palette.map" "-h" "--help --version" ""; do
    # shellcheck disable=SC2086 # the words are the arguments; "" stands for one empty one
    if [ -z "$arguments" ]; then run_on_terminal ""; else run_on_terminal $arguments; fi
    [ "$(cat "$work/status")" = 2 ] || fail "'$arguments': status $(cat "$work/status")"
    [ ! -s "$work/out" ] || fail "'$arguments': wrote to standard output"
    [ "$(wc -l <"$work/err")" = 1 ] && grep -q pload "$work/err" ||
        fail "'$arguments': standard error is not the one line: $(cat "$work/err")"
    expect_terminal_untouched "'$arguments'"
done

if [ $failures -gt 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "passed"
