#!/usr/bin/env bash
# Builds the Debian packages (tavik and tavik-dbgsym) with dpkg-buildpackage
# from a copy of the source tree, so that neither the build nor its results
# land beside the checkout, and puts the .deb files, .changes and .buildinfo
# in OUT_DIR. A checkout contributes its tracked and its new, unignored files;
# anything else, its tree without build/.
# Usage: build_deb.sh OUT_DIR
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
out=$1
version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree="$work/tavik-$version"
mkdir "$tree"

if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # Deleted but not yet committed files are listed too: leave them out.
    git -C "$src" ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' f; do
            if [[ -e $src/$f || -L $src/$f ]]; then printf '%s\0' "$f"; fi
        done |
        tar -C "$src" --null -T - -cf - | tar -C "$tree" -xf -
else
    tar -C "$src" --exclude=./build --exclude=./.git -cf - . | tar -C "$tree" -xf -
fi

# Two jobs unless DEB_BUILD_OPTIONS asks for others.
(cd "$tree" && dpkg-buildpackage -us -uc -b --jobs-try="${TAVIK_JOBS:-2}")

mkdir -p "$out"
rm -f "$out"/tavik_* "$out"/tavik-dbgsym_*
cp "$work"/*.deb "$work"/*.changes "$work"/*.buildinfo "$out"/
shopt -s nullglob
ddebs=("$work"/*.ddeb)
if ((${#ddebs[@]})); then cp "${ddebs[@]}" "$out"/; fi
ls "$out"
