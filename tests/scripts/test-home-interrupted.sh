#!/usr/bin/env bash
# The tests' home and private D-Bus session (test-home.sh) of a CTest run that is killed before its
# cleanup: once the run has ended, the session's bus is stopped and the home removed. Runs its own
# small CTest project in a folder of its own: the home's setup, a test that waits, the cleanup.
set -euo pipefail
script=$1
root=$(mktemp -d)
home=$root/home
run=
finish() {
  [ -z "$run" ] || kill -KILL "$run" 2>/dev/null || true
  rm -rf "$root"
}
trap finish EXIT
mkdir -p "$root/project"
cat >"$root/project/CTestTestfile.cmake" <<EOF
add_test(setup bash "$script" setup "$home")
set_tests_properties(setup PROPERTIES FIXTURES_SETUP home)
add_test(waits bash -c "while [ -d '$root' ]; do sleep 0.1; done")
set_tests_properties(waits PROPERTIES FIXTURES_REQUIRED home)
add_test(cleanup bash "$script" cleanup "$home")
set_tests_properties(cleanup PROPERTIES FIXTURES_CLEANUP home)
EOF

(cd "$root/project" && exec ctest >"$root/ctest.log" 2>&1) &
run=$!
for _ in $(seq 300); do
  [ -e "$home/run/ready" ] && break
  sleep 0.1
done
[ -S "$home/run/bus" ] || { echo "the run's bus never started" >&2; cat "$root/ctest.log" >&2; exit 1; }
bus=$(cat "$home/run/bus.pid")

kill -KILL "$run"
wait "$run" 2>/dev/null || true
run=
for _ in $(seq 300); do
  if ! kill -0 "$bus" 2>/dev/null && [ ! -e "$home" ]; then
    echo "test home: the killed run's bus stopped and its home was removed"
    exit 0
  fi
  sleep 0.1
done
kill -0 "$bus" 2>/dev/null && echo "the killed run's bus ($bus) still runs" >&2
[ ! -e "$home" ] || echo "the killed run's home is still on disk" >&2
kill "$bus" 2>/dev/null || true
exit 1
