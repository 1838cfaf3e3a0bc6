#!/bin/sh
# One session of the real program in a window under Xvfb, from the title to the closing
# screen, typed with xdotool. Three screens (the title, the results menu, the closing
# screen) are captured with xshot and held against the headless dumps of the same session.
# With LANG the whole session is in that language (SIMDISQUE_LANG).
# usage: fenetre_session.sh SIMDISQUE XSHOT COMPARER WORKDIR [LANG]
set -u
simdisque=$1 xshot=$2 comparer=$3 dossier=$4 langue=${5:-}
if [ -n "$langue" ]; then
  SIMDISQUE_LANG=$langue
  export SIMDISQUE_LANG
else
  unset SIMDISQUE_LANG
fi

# shellcheck source=tests/xvfb.sh
. "$(dirname "$0")/../xvfb.sh"
# shellcheck source=tests/e2e/fenetre.sh
. "$(dirname "$0")/fenetre.sh"
xvfb_outils

rm -rf "$dossier" && mkdir -p "$dossier/cwd" "$dossier/dumps" || exit 1

# The same keys headless: fast speed, start, the notice, quit from the results menu.
# Dumps 1 the title, 11 the results menu, 13 the closing screen.
echo 'x 2 2 <space> <space> 2 2 2 <space> x <wait:1> 8 <space>' >"$dossier/session.keys"
(cd "$dossier/cwd" && SIMDISQUE_VIDEO=headless SIMDISQUE_KEYS="$dossier/session.keys" \
  SIMDISQUE_DUMP="$dossier/dumps" "$simdisque") || { echo "the headless session failed"; exit 1; }

xvfb_demarrer 1280x1024x24 "$dossier/xvfb.log"

fenetre_ouvrir

ecran titre 0001.png 320
touches x 2 2 space space 2 2 2 space x # the speed choice, fast; start; the notice
ecran resultats 0011.png 320
touches 8 space # quit: the fade to black, then the closing screen
ecran fin 0013.png 640
touches x

fenetre_fin
