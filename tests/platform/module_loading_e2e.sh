#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Where the window module is taken from: beside the program, never from the current folder,
# $HOME or LD_LIBRARY_PATH, also where the program's folder cannot be told (a path longer than
# PATH_MAX, no /proc); and never a file that others than its owner may write, that another user
# owns, or that is no regular file. The module planted is
# one that only says it was loaded; the program goes on without a window either way.
#   module_loading_e2e.sh <krombix binary> <planted module>
set -u

binary=${1:?binary}
planted=${2:?planted module}
work=$(mktemp -d "${TMPDIR:-/tmp}/krombix-modules.XXXXXX")
chmod 0755 "$work"
trap 'rm -rf "$work"' EXIT
failures=0
mark=$work/mark

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

mkdir "$work/bin" "$work/here" "$work/home" "$work/libs"
cp "$binary" "$work/bin/krombix"
beside=$work/bin/krombix-window.so

display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done

# The program ($program, the copy in $work/bin unless set) in $work/here with a display that
# names no server, so that the window module is tried, and standard streams that are no
# terminal, so that it ends at once; the arguments go before it (unshare and the like). Sets
# $status.
program=$work/bin/krombix
run_program() {
    rm -f "$mark"
    (
        cd "$work/here" &&
            env -u WAYLAND_DISPLAY DISPLAY=":$display" HOME="$work/home" \
                LD_LIBRARY_PATH="$work/libs" KROMBIX_PLANTED_MARK="$mark" \
                timeout 10 "$@" "$program" </dev/null >/dev/null 2>&1
    )
    status=$?
}

# expect_refused <what>: the program ended as without a window, the planted module unloaded.
expect_refused() {
    [ "$status" = 0 ] || fail "$1: exit status $status"
    [ -e "$mark" ] && fail "$1: the planted module was loaded"
}

plant() {
    rm -rf "$1"
    cp "$planted" "$1"
    chmod "$2" "$1"
}

# Not beside the program: nowhere else counts.
for folder in here home libs; do plant "$work/$folder/krombix-window.so" 0644; done
run_program
expect_refused "in the current folder, \$HOME and LD_LIBRARY_PATH"

# Beside it, a module of the user's own loads: the planted module does say so.
plant "$beside" 0644
run_program
[ -e "$mark" ] || fail "a module of the user's own beside the program was not loaded"

for mode in 0664 0646; do
    plant "$beside" "$mode"
    run_program
    expect_refused "a module of mode $mode"
done

rm -f "$beside"
mkfifo "$beside"
run_program
expect_refused "a FIFO"

# A program path longer than PATH_MAX, which /proc/self/exe cannot give either: the program is
# run through a descriptor of its folder, from the current folder, which holds a module.
long_name=$(printf 'd%.0s' $(seq 200))
enter_deep_folder() {
    cd "$work/deep" || return
    for _ in $(seq 22); do cd "$long_name" || return; done
}
mkdir "$work/deep"
(
    cd "$work/deep" && for _ in $(seq 22); do mkdir "$long_name" && cd "$long_name" || exit; done
    cp "$work/bin/krombix" krombix
) || fail "cannot make a folder deeper than PATH_MAX"
plant "$work/here/krombix-window.so" 0644
(
    failures=0
    enter_deep_folder && exec 7<. || exit 1
    program=/proc/self/fd/7/krombix
    run_program
    expect_refused "a program path longer than PATH_MAX, in the current folder"
    exit "$failures"
) || failures=$((failures + 1))

if [ "$(id -u)" = 0 ]; then
    plant "$beside" 0644
    chown nobody "$beside"
    run_program
    expect_refused "a module that nobody owns"

    # Without /proc the program's folder cannot be told: the current folder must not stand in.
    rm -f "$beside"
    if grep -q __asan_init "$work/bin/krombix"; then
        echo "a sanitizer needs /proc: the case without it skipped"
    elif ! unshare --mount --propagation private true 2>/dev/null; then
        echo "unshare cannot make a mount namespace here: the case without /proc skipped"
    else
        plant "$work/here/krombix-window.so" 0644
        run_program unshare --mount --propagation private \
            sh -c 'mount -t tmpfs none /proc && exec "$0"'
        expect_refused "without /proc, in the current folder"
    fi
else
    echo "not root: the cases of another user's module and of no /proc skipped"
fi

if [ $failures -gt 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "modules come only from beside the program, and only files that only their owner may write"
