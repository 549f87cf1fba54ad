#!/usr/bin/env bash
# record decode/encode and progress pack/unpack of tinfold-tool on small files.
# usage: picture_commands.sh TOOL SCRATCH_DIR
set -euo pipefail
tool=$1
dir=$2
rm -rf "$dir"
mkdir -p "$dir"
cd "$dir"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# expect_error WHAT OUTPUT_PATH COMMAND...: exit status 1, one line on stderr, no output file.
expect_error() {
  local what=$1 out=$2
  shift 2
  local status=0
  "$@" >stdout.txt 2>stderr.txt || status=$?
  [ "$status" -eq 1 ] || fail "$what: exit status $status, expected 1"
  [ "$(wc -l <stderr.txt)" -eq 1 ] || fail "$what: stderr is not one line: $(cat stderr.txt)"
  [ ! -e "$out" ] || fail "$what: $out was written"
  ls | grep -q '\.tmp-' && fail "$what: a temporary file was left behind"
  return 0
}

# A 3 x 2 picture of three colours.
printf '{"width":3,"height":2,"palette":[[255,128,0],[0,0,0],[10,20,30]]}' >pic.json
printf '\x00\x01\x02\x02\x01\x00' >indexs.bin

"$tool" record encode --json pic.json --indexs indexs.bin --out pic.bytes
size=$(stat -c %s pic.bytes)
json=$("$tool" record decode pic.bytes --indexs-out back.bin)
expected="{\"width\":3,\"height\":2,\"palette\":[[255,128,0],[0,0,0],[10,20,30]],\"next\":$size}"
[ "$json" = "$expected" ] || fail "decode printed $json, expected $expected"
cmp -s indexs.bin back.bin || fail "indices did not round-trip"

# A record in the middle of a file: next points just behind it.
{ printf 'abcde'; cat pic.bytes; printf 'zz'; } >container.bin
json=$("$tool" record decode container.bin --offset 5)
case "$json" in *"\"next\":$((size + 5))}") ;; *) fail "offset decode printed $json" ;; esac

# Truncated records and bad input.
head -c $((size - 1)) pic.bytes >short.bytes
expect_error "truncated record" out.bin "$tool" record decode short.bytes --indexs-out out.bin
expect_error "offset past the end" out.bin "$tool" record decode pic.bytes --offset 999 --indexs-out out.bin
printf '\x00\x01\x02' >short_indexs.bin
expect_error "indexs of wrong length" out.bytes \
  "$tool" record encode --json pic.json --indexs short_indexs.bin --out out.bytes
printf '\x00\x01\x03\x02\x01\x00' >bad_indexs.bin
expect_error "index beyond the palette" out.bytes \
  "$tool" record encode --json pic.json --indexs bad_indexs.bin --out out.bytes
printf '{"width":0,"height":2,"palette":[]}' >zero.json
expect_error "zero width" out.bytes "$tool" record encode --json zero.json --indexs indexs.bin --out out.bytes
printf '{"width":3,' >broken.json
expect_error "broken JSON" out.bytes "$tool" record encode --json broken.json --indexs indexs.bin --out out.bytes
expect_error "unknown word" out.bytes "$tool" record decode pic.bytes --bogus

# A failed encode leaves an existing output as it was.
cp pic.bytes keep.bytes
"$tool" record encode --json pic.json --indexs short_indexs.bin --out keep.bytes 2>/dev/null && fail "encode succeeded"
cmp -s pic.bytes keep.bytes || fail "failed encode touched its output"

# Progress: a 3 x 3 picture with cells 0, 2 and 8 painted.
printf '\x01\x00\x07\x00\x00\x00\x00\x00\xff' >marks.bin
"$tool" progress pack --width 3 --height 3 --marks marks.bin --out progress.bytes
"$tool" progress unpack --width 3 --height 3 progress.bytes --marks-out marks_back.bin
printf '\xff\x00\xff\x00\x00\x00\x00\x00\xff' >marks_expected.bin
cmp -s marks_expected.bin marks_back.bin || fail "marks did not round-trip to 0/255"
expect_error "wrong size for the block" out.marks \
  "$tool" progress unpack --width 4 --height 4 progress.bytes --marks-out out.marks
expect_error "marks of wrong length" out.progress \
  "$tool" progress pack --width 2 --height 3 --marks marks.bin --out out.progress

# Inputs that are no regular file, or too large, are refused at once.
mkfifo pipe.bin
for input in /dev/zero pipe.bin; do
  expect_error "record from $input" out.bin timeout 10 "$tool" record decode "$input" --indexs-out out.bin
  expect_error "progress from $input" out.marks \
    timeout 10 "$tool" progress unpack --width 3 --height 3 "$input" --marks-out out.marks
  expect_error "scale of $input" out.png timeout 10 "$tool" scale "$input" --factor 1 --out out.png
done
grep -q "not a regular file" stderr.txt || fail "the refusal does not say why: $(cat stderr.txt)"
truncate -s 300M big.bin
expect_error "a 300 MB input" out.bin "$tool" record decode big.bin --indexs-out out.bin
rm big.bin

# Images claiming more than 4096 x 4096 pixels, from their header: 16384 x 8192 here.
printf '\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\x40\x00\x00\x00\x20\x00\x01\x00\x00\x00\x00' >huge.png
printf '\x00\x00\x00\x00' >>huge.png
expect_error "scale of a huge PNG" out.png "$tool" scale huge.png --factor 0.01 --out out.png
expect_error "quantize of a huge PNG" out.png "$tool" quantize huge.png --colors 4 --dither --out out.png
expect_error "thumbnail of a huge PNG" out.png \
  "$tool" thumbnail huge.png --size 10 10 --pivot 0 0 --out out.png
grep -q "4096 x 4096" stderr.txt || fail "the pixel limit is not named: $(cat stderr.txt)"
expect_error "progress over 4096 a side" out.marks \
  "$tool" progress unpack --width 65536 --height 65536 progress.bytes --marks-out out.marks

# Without a command the usage explains the error: standard error, status 1.
status=0
"$tool" >stdout.txt 2>stderr.txt || status=$?
[ "$status" -eq 1 ] || fail "no arguments: exit status $status"
[ ! -s stdout.txt ] || fail "no arguments: the usage went to standard output"
grep -q "usage: tinfold-tool" stderr.txt || fail "no arguments: no usage on standard error"
"$tool" --help | grep -q "4096 x 4096" || fail "--help does not name the pixel limit"

# Help on every level.
for words in "record" "record decode" "record encode" "progress" "progress pack" "progress unpack"; do
  # shellcheck disable=SC2086
  "$tool" $words --help >help.txt || fail "$words --help failed"
  grep -q usage help.txt || fail "$words --help printed no usage"
done

# An option's value joined with '=' reads as the next word; the version on both spellings.
"$tool" record decode container.bin --offset=5 --indexs-out=joined.bin >/dev/null ||
  fail "--offset=5 --indexs-out=FILE failed"
cmp -s indexs.bin joined.bin || fail "--indexs-out=FILE did not write the indices"
for flag in --version -V; do
  "$tool" $flag | grep -Eq '^tinfold-tool [0-9]+\.[0-9]+\.[0-9]+ \(commit ' ||
    fail "$flag printed no version"
done

[ "$failures" -eq 0 ] || exit 1
echo "all picture commands passed"
