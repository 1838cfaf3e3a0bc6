#!/bin/sh
# The platform's figures, under Xvfb (not a test: nothing is asserted on time).
#   sh tests/window/mesurer.sh BUILD_DIR
# Prints the CPU use of the window idling on a key wait over 5 s, the cost of one present
# and the wall time of a fast run (32000 passes with their kbhit polls) with each backend;
# then the CPU use of the program's own normal-speed run of the defaults, through the
# renderer the window chooses and through SDL's OpenGL one (Mesa's llvmpipe under Xvfb).
set -u
b=$1
essai=$b/tests/window/fenetre_essai
n=91
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
export DISPLAY=":$n"
until xdotool getdisplaygeometry >/dev/null 2>&1; do sleep 0.1; done

hz=$(getconf CLK_TCK)
# CPU use of fenetre_essai MODE over 5 s, once it is under way.
cpu_sur_5s() {
  sortie=$(mktemp)
  "$essai" "$1" >"$sortie" 2>&1 &
  p=$!
  until grep -q pret "$sortie"; do sleep 0.1; done
  sleep 1
  a=$(awk '{print $14 + $15}' "/proc/$p/stat")
  sleep 5
  z=$(awk '{print $14 + $15}' "/proc/$p/stat")
  echo "$2: $(awk "BEGIN{print ($z-$a)*100/$hz/5}") % of one core"
  kill "$p" 2>/dev/null
  wait "$p" 2>/dev/null
  rm -f "$sortie"
}
cpu_sur_5s attente "idle on a key wait"
cpu_sur_5s retraces "retrace-paced passes, a present at each of the 70 retraces a second"

"$essai" mesures

# The program: the title's key, the start entry, the defaults notice, then 5 s of the run.
programme_sur_5s() {
  sortie=$(mktemp)
  env ${1:+SDL_RENDER_DRIVER=$1} "$b/main/simdisque" >"$sortie" 2>&1 &
  p=$!
  w=$(xdotool search --sync --name '^simdisque$' | head -n 1)
  for k in x 2 2 2 space x; do
    xdotool key --window "$w" "$k"
    sleep 0.3
  done
  sleep 1
  a=$(awk '{print $14 + $15}' "/proc/$p/stat")
  sleep 5
  z=$(awk '{print $14 + $15}' "/proc/$p/stat")
  echo "$2: $(awk "BEGIN{print ($z-$a)*100/$hz/5}") % of one core"
  kill "$p" 2>/dev/null
  wait "$p" 2>/dev/null
  rm -f "$sortie"
}
programme_sur_5s "" "the program's normal-speed run, the renderer the window chooses"
programme_sur_5s opengl "the program's normal-speed run, SDL's OpenGL renderer"
