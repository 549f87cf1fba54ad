#!/usr/bin/env bash
# tinfold-tool sheet on an imported picture of a data folder and on a shipped catalogue
# picture, read back with poppler's tools when they are installed.
# usage: sheet_command.sh TOOL SCRATCH_DIR ASSETS_DIR
set -euo pipefail
tool=$1
dir=$2
assets=$3
rm -rf "$dir"
mkdir -p "$dir/data/import"
cd "$dir"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
expect_error() {  # expect_error WHAT OUTPUT_PATH COMMAND...: status 1, one line, no output
  local what=$1 out=$2
  shift 2
  local status=0
  "$@" >stdout.txt 2>stderr.txt || status=$?
  [ "$status" -eq 1 ] || fail "$what: exit status $status, expected 1"
  [ "$(wc -l <stderr.txt)" -eq 1 ] || fail "$what: stderr is not one line: $(cat stderr.txt)"
  [ ! -e "$out" ] || fail "$what: $out was written"
  return 0
}

# A 3 x 2 imported picture: its bottom row 1 2 3, its top row 3 2 1.
printf '{"width":3,"height":2,"palette":[[255,128,0],[0,0,0],[10,20,30]]}' >pic.json
printf '\x00\x01\x02\x02\x01\x00' >indexs.bin
"$tool" record encode --json pic.json --indexs indexs.bin --out data/import/ipx_7.bytes

"$tool" sheet data ipx_7 --out ipx.pdf --paper letter
"$tool" sheet data ipx_7 --out colors.pdf --colors
"$tool" sheet "$assets" apple --out apple.pdf
head -c 5 ipx.pdf | grep -q '%PDF-' || fail "ipx.pdf is not a PDF"

expect_error "paper" bad.pdf "$tool" sheet data ipx_7 --out bad.pdf --paper a3
expect_error "unknown picture" bad.pdf "$tool" sheet "$assets" no_such_picture --out bad.pdf
expect_error "a name that leaves the folder" bad.pdf "$tool" sheet data ipx_../x --out bad.pdf
expect_error "no import file" bad.pdf "$tool" sheet data ipx_8 --out bad.pdf

if command -v pdfinfo >/dev/null && command -v pdftotext >/dev/null; then
  info=$(pdfinfo ipx.pdf)
  grep -q '^Pages: *2$' <<<"$info" || fail "ipx.pdf: not a grid page and a key page: $info"
  grep -q '^Page size: *612 x 792 pts (letter)' <<<"$info" || fail "ipx.pdf: not Letter: $info"
  grid=$(pdftotext -layout -f 1 -l 1 ipx.pdf - | tr -s ' ')
  grep -q '3 2 1' <<<"$grid" && grep -q '1 2 3' <<<"$grid" || fail "ipx.pdf: numbers: $grid"
  [ "$(grep -n '3 2 1' <<<"$grid" | cut -d: -f1)" -lt "$(grep -n '1 2 3' <<<"$grid" | cut -d: -f1)" ] ||
    fail "ipx.pdf: the top row is not printed first"
  pdftotext -f 2 -l 2 ipx.pdf - | grep -q '#FF8000' || fail "ipx.pdf: the key lacks #FF8000"
  grep -q '^Pages: *1$' <<<"$(pdfinfo colors.pdf)" || fail "colors.pdf is not one page"
  grep -q '^Pages: *2$' <<<"$(pdfinfo apple.pdf)" || fail "apple.pdf is not two pages"
else
  echo "sheet_command: poppler-utils missing, the PDFs are not read back"
fi

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "sheet_command: all checks passed"
