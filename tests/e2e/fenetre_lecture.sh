#!/bin/sh
# The playback keys in a window under Xvfb, typed with xdotool: a normal-speed run paused
# before its first pass, stepped with n and Right, taken back with b and Left, run to the
# next service with s, its speed doubled and halved with + and -, stopped with q; then the
# chart's cursor moved with Right and Left and the chart left. Each screen is captured with
# xshot and held against the headless dump of the same keys.
# usage: fenetre_lecture.sh SIMDISQUE XSHOT COMPARER WORKDIR
set -u
simdisque=$1 xshot=$2 comparer=$3 dossier=$4
unset SIMDISQUE_LANG

# shellcheck source=tests/xvfb.sh
. "$(dirname "$0")/../xvfb.sh"
# shellcheck source=tests/e2e/fenetre.sh
. "$(dirname "$0")/fenetre.sh"
xvfb_outils

rm -rf "$dossier" && mkdir -p "$dossier/cwd" "$dossier/dumps" || exit 1

# Dumps: 6 the notice before the run, 8 paused at 0,0 ms, 9 n, 10 Right, 11 b, 12 Left,
# 13 s (35,8 ms), 14 + (x2), 15 - (x1), 16 the results menu after q, 17 the chart, 18 to
# 20 its cursor (Right, Right, Left), 21 the results menu again, 23 the closing screen.
echo 'x 2 2 2 <space> x p n <right> b <left> s + - q g <right> <right> <left> x 8 <space> x' \
  >"$dossier/lecture.keys"
(cd "$dossier/cwd" && SIMDISQUE_VIDEO=headless SIMDISQUE_KEYS="$dossier/lecture.keys" \
  SIMDISQUE_DUMP="$dossier/dumps" "$simdisque") || { echo "the headless session failed"; exit 1; }

xvfb_demarrer 1280x1024x24 "$dossier/xvfb.log"

fenetre_ouvrir

ecran titre 0001.png 320
touches x 2 2 2 space # normal speed chosen, the run started: the notice
ecran avis 0006.png 320
# The key that leaves the notice and p must both wait in the program's keyboard, so that
# the run reads p before its first pass, as the headless script delivers it: the program
# is held still while they are typed.
kill -STOP "$programme"
touches x p
kill -CONT "$programme"
ecran pause 0008.png 320
touches n
ecran n 0009.png 320
touches Right
ecran droite 0010.png 320
touches b
ecran b 0011.png 320
touches Left
ecran gauche 0012.png 320
touches s
ecran service 0013.png 320
touches plus
ecran plus 0014.png 320
touches minus
ecran moins 0015.png 320
touches q
ecran resultats 0016.png 320
touches g
ecran graphique 0017.png 320
touches Right
ecran curseur1 0018.png 320
touches Right
ecran curseur2 0019.png 320
touches Left
ecran curseur3 0020.png 320
touches x
ecran menu 0021.png 320
touches 8 space
ecran fin 0023.png 640
touches x

fenetre_fin
