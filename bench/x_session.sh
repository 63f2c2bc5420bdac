# Sourced by scripts/bench and scripts/soak: an X server of their own
# (Xvfb) with a window manager (metacity on a D-Bus session bus of its own
# from dbus-run-session, which the programs started here share, with
# compositing off, so that CPU figures are the program's and the X
# server's, not a compositor's). scripts/bench-window-managers, which
# starts other window managers on a bus of its own, takes the server and
# the wait for a window manager from here.

x_pids=()

# start_xvfb DIR: an Xvfb server of 1280 x 1024 on a free display, its log
# in DIR; exports DISPLAY and sets x_server to its process id.
start_xvfb() {
  local dir=$1
  # -noreset: a client that connects and goes again (the accessibility bus
  # does, when the bus starts it) must not make the server reset under the
  # window manager that is connecting meanwhile.
  exec 3>"$dir/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$dir/xvfb.log" 2>&1 &
  x_server=$!
  exec 3>&-
  local _
  for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.05; done
  [ -s "$dir/display" ] || { echo "Xvfb did not start:" >&2; cat "$dir/xvfb.log" >&2; return 1; }
  export DISPLAY=:$(cat "$dir/display")
}

# wait_for_window_manager TRIES: until a window manager manages the screen
# (it names its check window on the root window), TRIES times 50 ms at
# most; fails if none does by then.
wait_for_window_manager() {
  local _
  for _ in $(seq "$1"); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.05
  done
  return 1
}

# start_x_session WORKDIR: starts both, exports DISPLAY, XDG_RUNTIME_DIR
# (in WORKDIR) and DBUS_SESSION_BUS_ADDRESS, and sets x_server to Xvfb's
# process id.
start_x_session() {
  local work=$1
  start_xvfb "$work"
  x_pids+=("$x_server")
  export XDG_RUNTIME_DIR=$work/xdg
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  # dbus-run-session ends the bus once its one child, metacity, has ended;
  # the shell reports the process id that metacity takes over by exec, and
  # the bus's address. metacity keeps its settings in memory: it writes
  # --no-composite into them, which would otherwise land in the user's
  # home folder (~/.config/dconf).
  dbus-run-session -- sh -c 'printf "%s %s\n" "$$" "$DBUS_SESSION_BUS_ADDRESS" >"$1.tmp" && mv "$1.tmp" "$1"
    exec env GSETTINGS_BACKEND=memory metacity --sm-disable --no-composite >>"$2" 2>&1' sh "$work/bus" "$work/metacity.log" 2>>"$work/metacity.log" &
  x_bus_session=$!
  for _ in $(seq 100); do [ -s "$work/bus" ] && break; sleep 0.05; done
  [ -s "$work/bus" ] || { echo "dbus-run-session did not start:" >&2; cat "$work/metacity.log" >&2; return 1; }
  local metacity
  read -r metacity DBUS_SESSION_BUS_ADDRESS <"$work/bus"
  export DBUS_SESSION_BUS_ADDRESS
  x_pids+=("$metacity")
  wait_for_window_manager 100 && return 0
  echo "metacity did not start:" >&2
  cat "$work/metacity.log" >&2
  return 1
}

stop_x_session() {
  local p
  for p in "${x_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  x_pids=()
  # Once metacity has gone, dbus-run-session ends the bus and itself.
  [ -z "${x_bus_session:-}" ] || wait "$x_bus_session" 2>/dev/null || true
  x_bus_session=
}
