#!/usr/bin/env bash
# The tests' own home: `setup HOME` makes it afresh, with the folders its XDG variables name and a
# private D-Bus session whose secret service keeps its keyrings there; `cleanup HOME` stops the
# session and removes the home. CTest runs both around the tests (see tests/CMakeLists.txt), and
# gives every test the variables that point into it.
set -euo pipefail
action=$1
home=$2
bus_pid=$home/run/bus.pid

stop_bus() {
  if [ -f "$bus_pid" ]; then
    kill "$(cat "$bus_pid")" 2>/dev/null || true
    rm -f "$bus_pid"
  fi
}

case "$action" in
setup)
  stop_bus # of a run that ended before its cleanup
  rm -rf "$home"
  export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
    XDG_STATE_HOME=$home/.local/state XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/run
  mkdir -p -m 700 "$home" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$XDG_CACHE_HOME" \
    "$XDG_RUNTIME_DIR"
  if command -v dbus-daemon >/dev/null; then
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/bus
    dbus-daemon --session --address="$DBUS_SESSION_BUS_ADDRESS" --fork --print-pid >"$bus_pid"
    # The secret service leaves with its session.
    if command -v gnome-keyring-daemon >/dev/null; then
      echo "" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 || true
    fi
  fi
  ;;
cleanup)
  stop_bus
  rm -rf "$home"
  ;;
*)
  echo "usage: test-home.sh setup|cleanup HOME" >&2
  exit 2
  ;;
esac
