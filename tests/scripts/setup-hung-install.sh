#!/usr/bin/env bash
# scripts/setup against an npm whose first install hangs, deaf to TERM, after leaving half a
# node_modules: the hung try is killed, and the retry starts without what it left and succeeds.
# Runs a copy of the script in a folder of its own; the machine's packages must be installed.
set -euo pipefail
setup=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/scripts" "$root/resources" "$root/bin"
cp "$setup" "$root/scripts/setup"
echo '{"lockfileVersion": 3}' >"$root/resources/package-lock.json"
cat >"$root/bin/npm" <<'NPM'
#!/usr/bin/env bash
tries=$(( $(cat ../tries 2>/dev/null || echo 0) + 1 ))
echo "$tries" >../tries
if [ "$tries" = 1 ]; then
  mkdir -p node_modules/half-installed
  trap '' TERM
  sleep 600
  exit 1
fi
[ ! -e node_modules/half-installed ] || { echo "npm: the retry found half-installed packages" >&2; exit 1; }
mkdir -p node_modules
cp package-lock.json node_modules/.package-lock.json
NPM
chmod +x "$root/bin/npm"

PATH="$root/bin:$PATH" HALIX_NPM_TIMEOUT=10 "$root/scripts/setup"
[ "$(cat "$root/tries")" = 2 ] || { echo "expected 2 tries, got $(cat "$root/tries")" >&2; exit 1; }
[ -f "$root/resources/node_modules/.halix-lock" ] || { echo "no install recorded" >&2; exit 1; }
[ ! -e "$root/resources/node_modules/half-installed" ] || { echo "half-installed packages left" >&2; exit 1; }
echo "setup: the hung install was killed and the retry succeeded"
