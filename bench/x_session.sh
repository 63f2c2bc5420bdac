# Sourced by scripts/bench and scripts/soak: an X server of their own
# (Xvfb) with a window manager (metacity on its own D-Bus session, with
# compositing off, so that CPU figures are the program's and the X
# server's, not a compositor's).

x_pids=()

# start_x_session WORKDIR: starts both, exports DISPLAY and
# XDG_RUNTIME_DIR (in WORKDIR), and sets x_server to Xvfb's process id.
start_x_session() {
  local work=$1
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  x_server=$!
  x_pids+=("$x_server")
  exec 3>&-
  local _
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; return 1; }
  export DISPLAY=:$(cat "$work/display")
  export XDG_RUNTIME_DIR=$work/xdg
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  eval "$(dbus-launch --sh-syntax)"
  x_pids+=("$DBUS_SESSION_BUS_PID")
  metacity --sm-disable --no-composite >"$work/metacity.log" 2>&1 &
  x_pids+=("$!")
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.05
  done
  echo "metacity did not start:" >&2
  cat "$work/metacity.log" >&2
  return 1
}

stop_x_session() {
  local p
  for p in "${x_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  x_pids=()
}
