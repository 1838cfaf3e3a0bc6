# shellcheck shell=sh disable=SC2154,SC2034
# The window sessions' common part (POSIX sh), sourced after tests/xvfb.sh has started the server, with
# simdisque, xshot, comparer and dossier set (dossier holding cwd/ and the headless dumps/):
#   fenetre_ouvrir        starts the program in a window from dossier/cwd and waits for it;
#                         sets programme and fenetre
#   touches KEY...        types keys one by one into the window
#   ecran NAME DUMP WIDTH captures the window until it shows what headless dump DUMP shows
#   fenetre_fin           waits for the program to end on the last key, with status 0
# (simdisque, xshot, comparer and dossier are the caller's; xvfb_client is xvfb.sh's.)

fenetre_ouvrir() {
  (cd "$dossier/cwd" && SIMDISQUE_VIDEO=window exec "$simdisque") >"$dossier/sortie.txt" 2>&1 &
  programme=$!
  xvfb_client=$programme
  fenetre=
  i=0
  until [ -n "$fenetre" ]; do
    i=$((i + 1)); [ $i -gt 300 ] && { echo "no simdisque window"; cat "$dossier/sortie.txt"; exit 1; }
    sleep 0.1
    fenetre=$(xdotool search --name '^simdisque$' 2>/dev/null | head -n 1)
  done
  xdotool windowfocus --sync "$fenetre" 2>/dev/null || true
}

touches() {
  xdotool key --window "$fenetre" --delay 150 "$@" 2>/dev/null || xdotool key --delay 150 "$@"
}

# The program may still be drawing, running or fading: tries for up to 20 seconds.
ecran() { # ecran NAME DUMP SOURCE_WIDTH
  i=0
  while :; do
    sleep 0.3
    i=$((i + 1))
    if ! "$xshot" "$fenetre" "$dossier/$1.png" 2>"$dossier/xshot.txt"; then
      # On a busy machine the first window found can be one the program replaces while it
      # sets up its renderer: look for it anew.
      [ $i -gt 60 ] && { echo "xshot failed"; cat "$dossier/xshot.txt"; exit 1; }
      fenetre=$(xdotool search --name '^simdisque$' 2>/dev/null | tail -n 1)
      continue
    fi
    "$comparer" "$dossier/dumps/$2" "$dossier/$1.png" "$3" >"$dossier/$1.txt" 2>&1 && break
    [ $i -gt 60 ] && { echo "$1: the window never showed dump $2"; cat "$dossier/$1.txt"; exit 1; }
  done
  echo "$1: $(cat "$dossier/$1.txt")"
}

fenetre_fin() {
  i=0
  while kill -0 "$programme" 2>/dev/null; do
    i=$((i + 1)); [ $i -gt 300 ] && { echo "the program did not end on the last key"; exit 1; }
    sleep 0.1
  done
  wait "$programme"; statut=$?
  xvfb_client=
  [ "$statut" -eq 0 ] || { echo "the program ended with status $statut"; cat "$dossier/sortie.txt"; exit 1; }
}
