#!/bin/sh
# Checks the Debian package that scripts/package built: its Depends line names the runtime
# libraries the programs link, and its contents, unpacked into a scratch root, run from any
# directory (verifier_installation.sh).
# usage: paquet.sh DEB BUILD_TREE
set -u
deb=$1 arbre=$2
echec() { echo "package: $*" >&2; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends) || echec "$deb is not a Debian package"
for bibliotheque in libc6 libstdc++6 libsdl2-2.0-0; do
    echo "$depends" | grep -q "$bibliotheque" || echec "Depends lacks $bibliotheque: $depends"
done
for python in python3-numpy python3-pandas; do
    echo "$depends" | grep -q "$python" || echec "Depends lacks $python: $depends"
done
dpkg-deb -f "$deb" Recommends | grep -q python3-distributed || echec "Recommends lacks python3-distributed"
[ "$(dpkg-deb -f "$deb" Package)" = simdisque ] || echec "the package is not named simdisque"

racine=$(mktemp -d)
trap 'rm -rf "$racine"' EXIT
dpkg -x "$deb" "$racine" || echec "cannot unpack $deb"
doc=$racine/usr/share/doc/simdisque
grep -q '^Files: \*' "$doc/copyright" 2>/dev/null || echec "no copyright file in $doc"
grep -q "^License: Expat" "$doc/copyright" || echec "the copyright file grants no licence (Expat, MIT)"
gzip -cd "$doc/changelog.Debian.gz" 2>/dev/null | head -n 1 |
    grep -q "^simdisque ($(dpkg-deb -f "$deb" Version)) " || echec "no changelog of this version in $doc"
# Full RELRO in every program and in the Python module: relocations read-only (GNU_RELRO)
# and all resolved at load time (BIND_NOW), so that none is left writable after start-up.
for elf in "$racine"/usr/bin/* $(find "$racine/usr/lib" -name '*.so'); do
    readelf -lW "$elf" | grep -q GNU_RELRO || echec "$elf has no RELRO"
    readelf -dW "$elf" | grep -Eq '\(BIND_NOW\)|\(FLAGS(_1)?\).* NOW' ||
        echec "$elf has partial RELRO only (no BIND_NOW)"
done
# The Python module where Debian's python3 looks for packaged modules.
[ -f "$racine/usr/lib/python3/dist-packages/simdisque/__init__.py" ] ||
    echec "the Python module is not in /usr/lib/python3/dist-packages"
# Debian's own checks of a package: any error fails (lintian says so on the error stream).
if command -v lintian >/dev/null 2>&1; then
    lintian --fail-on error "$deb" >"$racine/lintian.txt" 2>&1 || { cat "$racine/lintian.txt" >&2; echec "lintian found errors"; }
fi
sh "$(dirname "$0")/verifier_installation.sh" "$racine/usr" "$(dirname "$0")/../.." \
    "$arbre/tools/batch/simdisque-batch" python || exit 1
echo "package: $(basename "$deb") installs and runs ($depends)"
