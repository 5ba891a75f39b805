#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# krombix-convert writing an output that cannot fit, under a file-size limit (ulimit -f 1) and,
# where a small disk can be mounted, on a full one: status 1 with the failure on standard error,
# the old output as it was under each of its names, and nothing left beside it. Once for a new
# output, once for one that is replaced, once for one with two names, which is rewritten in place.
#   cannot_fit_test.sh <krombix-convert binary> [--small-disk <folder>]
set -u
converter=${1:?converter}
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

prepare_old_outputs() {
    local folder=$1 ending=$2
    printf '1 2 3\r\n' >"$folder/replaced.$ending"
    printf '4 5 6\r\n' >"$folder/linked.$ending"
    ln "$folder/linked.$ending" "$folder/other-name.$ending"
}

folder_state() {
    (cd "$1" && ls -A && md5sum ./*)
}

# Converts $3/in.map into each kind of output in folder $1 with ending $2, after the shell
# command $4 ("ulimit -f 1;" or nothing), and checks what each left.
check_outputs_kept() {
    local folder=$1 ending=$2 input=$3 limit=$4
    local before
    before=$(folder_state "$folder")
    for output in new replaced linked; do
        local what="${limit:-a full disk:} into $output.$ending"
        bash -c "$limit exec \"\$0\" \"\$1\" \"\$2\"" "$converter" "$input" \
            "$folder/$output.$ending" 2>"$input.err"
        local status=$?
        [ "$status" = 1 ] || fail "$what: status $status"
        [ "$(cat "$input.err")" = "krombix-convert: $folder/$output.$ending: Disk full" ] ||
            fail "$what: standard error: $(cat "$input.err")"
        [ "$(folder_state "$folder")" = "$before" ] ||
            fail "$what: the folder now holds: $(ls -A "$folder")"
    done
}

# 256 entries: some 3 KiB as a MAP file, some 25 KiB as a GIMP gradient.
write_input() {
    for entry in $(seq 0 255); do echo "$entry 128 $((255 - entry))"; done >"$1"
}

# Run apart, in a mount namespace of its own: a tmpfs of four pages filled to its last byte.
if [ "${2:-}" = --small-disk ]; then
    disk=$3
    mount -t tmpfs -o size=16k tmpfs "$disk" || exit 77
    write_input "$disk.in.map"
    prepare_old_outputs "$disk" ggr
    dd if=/dev/zero of="$disk/filler" bs=1k 2>/dev/null
    check_outputs_kept "$disk" ggr "$disk.in.map" ""
    exit $((failures > 0))
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/krombix-cannot-fit.XXXXXX")
trap 'rm -rf "$work"' EXIT
write_input "$work/in.map"

mkdir "$work/limited"
prepare_old_outputs "$work/limited" map
check_outputs_kept "$work/limited" map "$work/in.map" "ulimit -f 1;"

mkdir "$work/disk"
if [ "$(id -u)" = 0 ] && unshare -m true 2>/dev/null; then
    unshare -m bash "$0" "$converter" --small-disk "$work/disk"
    case $? in
        0) ;;
        77) echo "no small disk can be mounted here: the full disk is left out" ;;
        *) fail "on a full disk" ;;
    esac
else
    echo "no mount namespace can be made here: the full disk is left out"
fi

if [ $failures -gt 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "passed"
