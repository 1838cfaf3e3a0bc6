# shellcheck shell=sh
# The X server of the window tests, sourced by their scripts (POSIX sh).
#
#   xvfb_outils                     exits 77 (skipped) when Xvfb or xdotool is missing
#   xvfb_demarrer N GEOMETRY LOG    starts Xvfb on the first free display from :N, exports
#                                   DISPLAY, and returns once the server answers
#   xvfb_client=PID                 a process of the test that is killed with the server
#
# The server, and the client still running, are stopped when the script exits.

xvfb_outils() {
  for outil in Xvfb xdotool; do
    if ! command -v "$outil" >/dev/null 2>&1; then
      echo "SKIP: $outil is not installed (apt-get install xvfb xdotool)"
      exit 77
    fi
  done
}

xvfb_client=
xvfb_pid=

xvfb_fin() {
  [ -n "$xvfb_client" ] && kill "$xvfb_client" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
}

xvfb_demarrer() {
  n=$1
  # A free display number of our own.
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 "$2" -nolisten tcp >"$3" 2>&1 &
  xvfb_pid=$!
  trap xvfb_fin EXIT
  export DISPLAY=":$n"
  unset SDL_VIDEODRIVER
  i=0
  until xdotool getdisplaygeometry >/dev/null 2>&1; do
    i=$((i + 1)); [ $i -gt 100 ] && { echo "Xvfb did not start"; cat "$3"; exit 1; }
    sleep 0.1
  done
}
