#!/usr/bin/env bash
# Installs the build as `cmake --install` does, and builds the Debian
# packages from this tree as `make package` does; checks what lands where
# (the desktop entry and AppStream metadata validate, the package holds
# exactly the expected files and declares its dependencies, its debug
# symbols are in tavik-dbgsym, lintian finds nothing), then installs the
# package, runs the installed programs and removes it again. Installing
# needs root: without it, and with a tavik package installed already, that
# part is skipped (exit 77) after the others pass.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# What both ways of installing give, and what each adds.
expected_files() { # EXTRA...
    printf '%s\n' \
        usr/bin/erlangb \
        usr/bin/tavik \
        usr/share/applications/org.tavik.Tavik.desktop \
        usr/share/man/man1/erlangb.1.gz \
        usr/share/man/man1/tavik.1.gz \
        usr/share/metainfo/org.tavik.Tavik.metainfo.xml \
        usr/share/icons/hicolor/scalable/apps/org.tavik.Tavik.svg \
        "$@"
    for size in 16 32 48 64 128 256; do
        echo "usr/share/icons/hicolor/${size}x${size}/apps/org.tavik.Tavik.png"
    done
}
package_files=(usr/share/doc/tavik/copyright usr/share/doc/tavik/changelog.gz
    usr/share/doc/tavik/README.md.gz usr/share/doc/tavik/examples/day.csv)

# The installed programs answer, and the desktop entry validates.
check_installed() { # ROOT WHAT
    local root=$1 what=$2
    desktop-file-validate "$root/usr/share/applications/org.tavik.Tavik.desktop" ||
        fail "$what: desktop entry does not validate"
    appstreamcli validate --no-net --explain \
        "$root/usr/share/metainfo/org.tavik.Tavik.metainfo.xml" ||
        fail "$what: AppStream metadata does not validate"
    [[ $("$root/usr/bin/erlangb" --version) == "erlangb (Tavik) 0.9" ]] ||
        fail "$what: installed erlangb --version"
    [[ $("$root/usr/bin/erlangb" channels --traffic 10 --calculator) == 15 ]] ||
        fail "$what: installed erlangb channels --traffic 10 --calculator"
    [[ $(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/tavik" --version) == "tavik (Tavik) 0.9" ]] ||
        fail "$what: installed tavik --version"
    if ldd "$root/usr/bin/tavik" | grep -q 'not found'; then
        fail "$what: tavik has unresolved libraries"
    fi
}

check_tree() { # ROOT WHAT EXTRA_FILE...
    local root=$1 what=$2
    shift 2
    diff <(expected_files "$@" | sort) <(cd "$root" && find . -type f -printf '%P\n' | sort) ||
        fail "$what: files differ from the expected list (< expected, > found)"

    for size in 16 32 48 64 128 256; do
        local icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/org.tavik.Tavik.png"
        file -b "$icon" | grep -q "PNG image data, $size x $size" ||
            fail "$what: icon for ${size}x${size} is $(file -b "$icon")"
    done
    file -b "$root/usr/share/icons/hicolor/scalable/apps/org.tavik.Tavik.svg" | grep -q "SVG" ||
        fail "$what: scalable icon is no SVG"
    zcat "$root/usr/share/man/man1/erlangb.1.gz" | grep -q '^\.TH ERLANGB 1' ||
        fail "$what: erlangb man page unreadable"
    check_installed "$root" "$what"
}

# From source.
DESTDIR="$scratch/destdir" cmake --install "$build" --prefix /usr >/dev/null
check_tree "$scratch/destdir" "cmake --install" usr/share/doc/tavik/LICENSE

# The Debian packages, as make package builds them.
if ! bash "$src/packaging/build_deb.sh" "$scratch/deb" >"$scratch/build.log" 2>&1; then
    tail -n 60 "$scratch/build.log"
    echo "FAIL: dpkg-buildpackage failed; the end of its log is above"
    exit 1
fi
arch=$(dpkg --print-architecture)
deb=$scratch/deb/tavik_0.9_${arch}.deb
dbgsym=$scratch/deb/tavik-dbgsym_0.9_${arch}.deb
changes=$scratch/deb/tavik_0.9_${arch}.changes
for f in "$deb" "$dbgsym" "$changes"; do
    [[ -f $f ]] || {
        fail "no $(basename "$f") among: $(ls "$scratch/deb")"
        exit 1
    }
done

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == tavik ]] || fail "Package: $(field Package)"
[[ $(field Version) == 0.9 ]] || fail "Version: $(field Version)"
depends=$(field Depends)
for dep in libqt6widgets6 libqt6gui6 libqt6core6 libqt6charts6 libc6 libstdc++6 fonts-wqy-microhei \
    fonts-liberation2 qt6-qpa-plugins; do
    grep -q "\b$dep\b" <<<"$depends" || fail "Depends lacks $dep: $depends"
done
description=$(field Description)
for name in 'Erlang B' 'Extended Erlang B' 'Erlang C' 'Erlang A' 'Engset' 'overflow' \
    ' tavik, a Qt 6 window' ' erlangb, '; do
    grep -qF "$name" <<<"$description" || fail "Description does not name '$name': $description"
done

dpkg -x "$deb" "$scratch/root"
check_tree "$scratch/root" "dpkg -x" "${package_files[@]}"
# A package's files belong to root and are not writable by others.
if [[ -n $(dpkg-deb -c "$deb" | awk '$2 != "root/root" || $1 ~ /^.{8}w/') ]]; then
    fail "package files with odd owners or modes"
    dpkg-deb -c "$deb"
fi

# The programs are stripped, and their symbols are in tavik-dbgsym under
# their build ids.
[[ $(dpkg-deb -f "$dbgsym" Package) == tavik-dbgsym ]] || fail "dbgsym Package: $(dpkg-deb -f "$dbgsym" Package)"
debug_files=$(dpkg-deb -c "$dbgsym")
for program in tavik erlangb; do
    binary=$scratch/root/usr/bin/$program
    file -b "$binary" | grep -q ', stripped' || fail "$program is not stripped: $(file -b "$binary")"
    id=$(readelf -n "$binary" | sed -n 's/^ *Build ID: //p')
    grep -q "usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug$" <<<"$debug_files" ||
        fail "tavik-dbgsym has no symbols for $program (build id '$id')"
done

# Every tag lintian knows, the pedantic and experimental ones too.
if ! lintian -I -E --pedantic --fail-on error,warning,info,pedantic,experimental "$changes"; then
    fail "lintian reports tags, above"
fi

# Installed as a user would, and removed again; one package test at a time
# on this machine, as they share its package database.
install_check() {
    if [[ $(id -u) -ne 0 ]]; then
        echo "SKIP: installing the package needs root"
        return 77
    fi
    if dpkg-query -W -f='${Status}' tavik 2>/dev/null | grep -q 'ok installed'; then
        echo "SKIP: a tavik package is installed already; this test leaves it alone"
        return 77
    fi
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
        -o DPkg::Lock::Timeout=300 "$deb" >"$scratch/apt.log" 2>&1 || {
        cat "$scratch/apt.log"
        fail "apt-get install ./$(basename "$deb") failed"
        return 0
    }
    [[ $(command -v erlangb) == /usr/bin/erlangb ]] || fail "installed erlangb not on the PATH"
    check_installed / "installed"
    dpkg -L tavik | grep -qx /usr/share/applications/org.tavik.Tavik.desktop ||
        fail "dpkg -L tavik lacks the desktop entry"
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -q -o DPkg::Lock::Timeout=300 tavik >"$scratch/apt.log" 2>&1 || {
        cat "$scratch/apt.log"
        fail "apt-get purge tavik failed"
    }
    [[ ! -e /usr/bin/erlangb && ! -e /usr/share/applications/org.tavik.Tavik.desktop ]] ||
        fail "files left behind after removing the package"
}
install_status=0
exec {lock}>/run/lock/tavik-package-test
flock "$lock"
install_check || install_status=$?
flock -u "$lock"

echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
if ((failures)); then
    echo "$failures check(s) failed"
    exit 1
fi
if ((install_status == 77)); then
    echo "package checks passed, but the package was not installed"
    exit 77
fi
echo "all package checks passed"
