#!/usr/bin/env bash
# Installs the build as `cmake --install` and as the Debian package would,
# and checks what lands where: the desktop entry and AppStream metadata
# validate, the package holds exactly the expected files and declares its
# dependencies, and the installed programs run.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

expected_files() {
    printf '%s\n' \
        usr/bin/erlangb \
        usr/bin/tavik \
        usr/share/applications/org.tavik.Tavik.desktop \
        usr/share/doc/tavik/copyright \
        usr/share/man/man1/erlangb.1.gz \
        usr/share/man/man1/tavik.1.gz \
        usr/share/metainfo/org.tavik.Tavik.metainfo.xml \
        usr/share/icons/hicolor/scalable/apps/org.tavik.Tavik.svg
    for size in 16 32 48 64 128 256; do
        echo "usr/share/icons/hicolor/${size}x${size}/apps/org.tavik.Tavik.png"
    done
}

check_tree() { # ROOT WHAT
    local root=$1 what=$2
    diff <(expected_files | sort) <(cd "$root" && find . -type f -printf '%P\n' | sort) ||
        fail "$what: files differ from the expected list (< expected, > found)"

    desktop-file-validate "$root/usr/share/applications/org.tavik.Tavik.desktop" ||
        fail "$what: desktop entry does not validate"
    appstreamcli validate --no-net --explain \
        "$root/usr/share/metainfo/org.tavik.Tavik.metainfo.xml" ||
        fail "$what: AppStream metadata does not validate"

    for size in 16 32 48 64 128 256; do
        local icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/org.tavik.Tavik.png"
        file -b "$icon" | grep -q "PNG image data, $size x $size" ||
            fail "$what: icon for ${size}x${size} is $(file -b "$icon")"
    done

    file -b "$root/usr/share/icons/hicolor/scalable/apps/org.tavik.Tavik.svg" | grep -q "SVG" ||
        fail "$what: scalable icon is no SVG"

    zcat "$root/usr/share/man/man1/erlangb.1.gz" | grep -q '^\.TH ERLANGB 1' ||
        fail "$what: erlangb man page unreadable"

    [[ $("$root/usr/bin/erlangb" --version) == "erlangb (Tavik) 0.9" ]] ||
        fail "$what: installed erlangb --version"
    [[ $("$root/usr/bin/erlangb" channels --traffic 10 --calculator) == 15 ]] ||
        fail "$what: installed erlangb channels --traffic 10 --calculator"
    if ldd "$root/usr/bin/tavik" | grep -q 'not found'; then
        fail "$what: tavik has unresolved libraries"
    fi
}

# From source.
DESTDIR="$scratch/destdir" cmake --install "$build" --prefix /usr >/dev/null
check_tree "$scratch/destdir" "cmake --install"

# The Debian package.
(cd "$scratch" && cpack -G DEB -B "$scratch/cpack" --config "$build/CPackConfig.cmake" >/dev/null) ||
    fail "cpack failed"
deb=$(ls "$scratch"/cpack/tavik_*.deb)
[[ $(basename "$deb") == tavik_0.9_amd64.deb ]] || fail "package file is $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == tavik ]] || fail "Package: $(field Package)"
[[ $(field Version) == 0.9 ]] || fail "Version: $(field Version)"
[[ $(field Architecture) == amd64 ]] || fail "Architecture: $(field Architecture)"
depends=$(field Depends)
for dep in libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6 fonts-wqy-microhei fonts-liberation2; do
    grep -q "\b$dep\b" <<<"$depends" || fail "Depends lacks $dep: $depends"
done
description=$(field Description)
grep -q '^Erlang B calculator' <<<"$description" || fail "Description summary: $description"
grep -q '^ Tavik (爱尔兰表, the Erlang table) is' <<<"$description" && grep -q 'erlangb' <<<"$description" ||
    fail "Description body: $description"

dpkg -x "$deb" "$scratch/root"
check_tree "$scratch/root" "dpkg -x"
# A package's files belong to root and are not writable by others.
if [[ -n $(dpkg-deb -c "$deb" | awk '$2 != "root/root" || $1 ~ /^.{8}w/') ]]; then
    fail "package files with odd owners or modes"
    dpkg-deb -c "$deb"
fi

echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
if ((failures)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all package checks passed"
