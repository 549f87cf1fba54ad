#!/usr/bin/env bash
# counters catalog of tinfold-tool on a small catalogue.
# usage: counters_commands.sh TOOL SCRATCH_DIR
set -euo pipefail
tool=$1
dir=$2
rm -rf "$dir"
mkdir -p "$dir/cat"
cd "$dir"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The catalogue's order; names the database cannot count (an imported picture's, one with
# a dot) are left out with one line each on stderr.
printf '{"Checksum":"x","Categories":[],"CategoriesPictures":{},"Pictures":{"owl":{},"ipx_3":{},"c.t":{},"cat":{}}}' \
  >cat/gamedata.json
"$tool" counters catalog cat >out.json 2>err.txt || fail "catalog exited with $?"
expected='{
  "owl": true,
  "cat": true
}'
[ "$(cat out.json)" = "$expected" ] || fail "catalog printed $(cat out.json)"
[ "$(wc -l <err.txt)" -eq 2 ] || fail "expected two lines on stderr: $(cat err.txt)"

# No catalogue, a broken one, a word too many: exit status 1 and one line on stderr.
printf '{"Pictures": [' >cat/broken.json
mkdir -p broken && mv cat/broken.json broken/gamedata.json
for args in "counters catalog nowhere" "counters catalog broken" "counters catalog cat extra" \
  "counters" "counters nothing"; do
  status=0
  # shellcheck disable=SC2086
  "$tool" $args >/dev/null 2>err.txt || status=$?
  [ "$status" -eq 1 ] || fail "'$args': exit status $status, expected 1"
  [ "$(wc -l <err.txt)" -eq 1 ] || fail "'$args': stderr is not one line: $(cat err.txt)"
done
"$tool" counters catalog --help | grep -q '^usage: tinfold-tool counters catalog DIR' ||
  fail "catalog --help"

[ "$failures" -eq 0 ] || exit 1
echo "counters commands: ok"
