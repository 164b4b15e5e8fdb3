#!/usr/bin/env bash
# The tests' own home: `setup HOME` makes it afresh, with the folders its XDG variables name and a
# private D-Bus session whose secret service keeps its keyrings there; `cleanup HOME` stops the
# session and removes the home. CTest runs both around the tests (see tests/CMakeLists.txt), and
# gives every test the variables that point into it.
# The session lives no longer than the run that set it up (the setup's parent): a keeper waits for
# that process to end, however it ends (Ctrl-C, a timeout, a kill), then stops the session and
# removes the home. The cleanup ends the keeper sooner, to the same effect.
set -euo pipefail
action=$1
home=$2
keeper_pid=$home/run/keeper.pid

stop_keeper() {
  [ -f "$keeper_pid" ] || return 0
  local pid
  pid=$(cat "$keeper_pid")
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
}

export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
  XDG_STATE_HOME=$home/.local/state XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/run
export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/bus

case "$action" in
setup)
  stop_keeper # of a run that ended before its cleanup and is still ending
  rm -rf "$home"
  mkdir -p -m 700 "$home" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$XDG_CACHE_HOME" \
    "$XDG_RUNTIME_DIR"
  if command -v dbus-daemon >/dev/null; then
    # In a session of its own, so that a Ctrl-C meant for the run does not end it first.
    setsid bash "$0" keep "$home" "$PPID" </dev/null >/dev/null 2>&1 &
    for _ in $(seq 300); do
      [ -e "$XDG_RUNTIME_DIR/ready" ] && break
      sleep 0.1
    done
    # Without it the tests' secret store fails later, far from the cause.
    [ -e "$XDG_RUNTIME_DIR/ready" ] || { echo "the tests' session bus did not start" >&2; exit 1; }
  fi
  ;;
keep)
  run=$3
  echo $$ >"$keeper_pid"
  dbus-daemon --session --address="$DBUS_SESSION_BUS_ADDRESS" --nofork &
  bus=$!
  echo "$bus" >"$XDG_RUNTIME_DIR/bus.pid"
  watch=
  finish() {
    kill "$bus" $watch 2>/dev/null || true
    wait "$bus" 2>/dev/null || true
    rm -rf "$home"
    exit 0
  }
  trap finish TERM INT HUP
  for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/bus" ] && break
    sleep 0.1
  done
  # The secret service leaves with its session.
  if command -v gnome-keyring-daemon >/dev/null; then
    echo "" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 || true
  fi
  touch "$XDG_RUNTIME_DIR/ready"
  tail --pid="$run" -f /dev/null &
  watch=$!
  wait "$watch" || true
  finish
  ;;
cleanup)
  stop_keeper
  rm -rf "$home"
  ;;
*)
  echo "usage: test-home.sh setup|cleanup HOME" >&2
  exit 2
  ;;
esac
