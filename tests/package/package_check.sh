#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the Debian package from a build folder, as `--target package` does, and checks that it
# holds the program and the converter, its modules, the manual pages, the desktop entry and the
# icons; that its dependencies came from dpkg-shlibdeps, the window's libraries only recommended;
# and that lintian finds no error in it and no binary without Debian's hardening.
#   package_check.sh BUILD_FOLDER
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    fail "cpack: $(tail -n 5 "$work/cpack.log")"
package=$(ls "$work"/krombix_*.deb 2>/dev/null | head -n 1)
[ -n "$package" ] || fail "cpack wrote no krombix_*.deb: $(tail -n 5 "$work/cpack.log")"

dpkg-deb -c "$package" | awk '{ print $NF }' | sed 's|^\./||' >"$work/files"
expect_file() {
    grep -Eq "^$1\$" "$work/files" || fail "the package lacks $1; it holds: $(grep -v '/$' "$work/files")"
}
expect_file 'usr/bin/krombix'
expect_file 'usr/bin/krombix-convert'
expect_file 'usr/lib/([a-z0-9_-]+/)?krombix/krombix-window\.so'
expect_file 'usr/share/man/man1/krombix\.1\.gz'
expect_file 'usr/share/man/man1/krombix-convert\.1\.gz'
expect_file 'usr/share/applications/krombix\.desktop'
for size in 16 32 48 64 128 256; do
    expect_file "usr/share/icons/hicolor/${size}x${size}/apps/krombix\\.png"
done
expect_file 'usr/share/doc/krombix/copyright'

# Each icon decodes, at the size its folder names.
if command -v identify >/dev/null 2>&1; then
    dpkg-deb -x "$package" "$work/root" || fail "cannot unpack the package"
    for size in 16 32 48 64 128 256; do
        icon="$work/root/usr/share/icons/hicolor/${size}x${size}/apps/krombix.png"
        got=$(identify -format '%wx%h' "$icon" 2>&1)
        [ "$got" = "${size}x${size}" ] || fail "the ${size}x${size} icon reads as: $got"
    done
fi

# The converter runs as the package installs it.
[ -d "$work/root" ] || dpkg-deb -x "$package" "$work/root" || fail "cannot unpack the package"
"$work/root/usr/bin/krombix-convert" --version | grep -q '^krombix-convert ' ||
    fail "the packaged krombix-convert does not run"

# Every module the install rules put in the modules' folder is packaged, whatever its name.
cmake --install "$build" --prefix "$work/staged" >/dev/null 2>&1 || fail "cmake --install failed"
for module in "$work"/staged/lib*/krombix/* "$work"/staged/lib/*/krombix/*; do
    [ -e "$module" ] || continue
    expect_file "usr/lib/([a-z0-9_-]+/)?krombix/$(basename "$module" | sed 's/\./\\./g')"
done

# The program runs without a display, so the window's libraries are only recommended.
depends=$(dpkg-deb -f "$package" Depends)
recommends=$(dpkg-deb -f "$package" Recommends)
echo "$depends" | grep -q 'libc6 (>=' || fail "the dependencies are not from dpkg-shlibdeps: $depends"
echo "$depends" | grep -Eq 'libsdl2|libx11' && fail "the dependencies name SDL or X11: $depends"
echo "$recommends" | grep -q 'libsdl2' || fail "the recommendations do not name SDL: $recommends"

lintian --pedantic --tag-display-limit 0 "$package" >"$work/lintian.log" 2>&1
if grep -q '^E:' "$work/lintian.log"; then
    fail "lintian: $(grep '^E:' "$work/lintian.log")"
fi
if grep -q 'hardening-' "$work/lintian.log"; then
    fail "lintian finds the binaries unhardened: $(grep 'hardening-' "$work/lintian.log")"
fi
cat "$work/lintian.log"
echo "PASS"
