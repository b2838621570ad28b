#!/bin/sh
# Installs the build into a fresh DESTDIR, validates the menu entry, then starts the installed
# program from the entry's command with an empty HOME on a virtual display: the user's folder
# must be filled from the installed copies and the main window must come up.
set -eu
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
raiz=$tmp/raiz
DESTDIR=$raiz cmake --install "$build" --prefix /usr >/dev/null

falha() { echo "FALHA: $*" >&2; exit 1; }
for f in bin/zovi2005 share/zovi2005/ZOVI2005.mdb share/zovi2005/ZOVI2005.mdw \
         share/zovi2005/ZOVI2005.ini share/zovi2005/ajuda/indice.txt \
         share/zovi2005/ajuda/fichas/01.html share/applications/zovi2005.desktop \
         share/icons/hicolor/scalable/apps/zovi2005.svg; do
    [ -f "$raiz/usr/$f" ] || falha "not installed: $f"
done
# The package's documents: the copyright file and the changelog of this version.
versao=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
doc=$raiz/usr/share/doc/zovi2005
grep -q "^Files: \*" "$doc/copyright" || falha "no copyright file"
zcat "$doc/changelog.gz" | head -n 1 | grep -q "^zovi2005 ($versao) " ||
    falha "the changelog is not of version $versao"
zcat "$doc/changelog.gz" | grep -q "^ -- .* <.*@.*>  ..., " || falha "the changelog has no signature"

entrada=$raiz/usr/share/applications/zovi2005.desktop
desktop-file-validate "$entrada" || falha "desktop-file-validate"

comando=$(sed -n 's/^Exec=//p' "$entrada" | sed 's/ *%[fFuUik]//g')
casa=$tmp/casa
mkdir "$casa"
env -i HOME="$casa" PATH="$raiz/usr/bin:/usr/bin:/bin" LANG=C.UTF-8 \
    xvfb-run -a -s "-screen 0 1366x768x24" sh -c '
        '"$comando"' >/dev/null 2>&1 &
        programa=$!
        for i in $(seq 1 80); do
            # The main window: titled "ZOVI 2005" and wide (a message box is narrower).
            largura=$(xwininfo -name "ZOVI 2005" 2>/dev/null | sed -n "s/^ *Width: //p")
            if [ "${largura:-0}" -ge 800 ]; then
                kill $programa
                exit 0
            fi
            sleep 0.25
        done
        kill $programa 2>/dev/null
        exit 1' || falha "the main window did not come up"

pasta=$casa/.local/share/zovi2005
for f in ZOVI2005.mdb ZOVI2005.mdw ZOVI2005.ini ajuda/indice.txt ajuda/fichas/01.html; do
    [ -s "$pasta/$f" ] || falha "the user's folder lacks $f"
done
echo "ok"
