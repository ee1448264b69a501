#!/usr/bin/env bash
# Runs the five programs of two builds on the same inputs, standard input and
# output redirected, and compares standard output, standard error and exit
# code byte for byte; faults included. The reference is the x86-64 trapping
# build; the other may be cross-built, run through an emulator.
#
#   tests/compare_builds.sh REFERENCE_BUILD OTHER_BUILD [EMULATOR ARGS...]
#
# e.g. tests/compare_builds.sh build/default build/aarch64 \
#        qemu-aarch64 -L /usr/aarch64-linux-gnu
#      tests/compare_builds.sh build/default build/windows /usr/lib/wine/wine64
# Programs are found in <build>/programs/, with .exe where there is one.
# When the runner is wine, every program's terminal sessions are then run in
# a real Windows console and compared with the reference build's on a Linux
# terminal (tests/console_sessions.sh).
set -uo pipefail

if [[ $# -lt 2 ]]; then
  sed -n '2,15p' "$0" >&2
  exit 2
fi
reference=$1
other=$2
shift 2
emulator=("$@")
export WINEDEBUG=-all

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Under wine every program is a client of the prefix's wine server, which
# ends when its last client does; a program started while it is ending loses
# its connection ("wine client error ... Connection reset by peer") and shows
# that in place of its own output. One server, started here with the
# emulator's environment and ended at the end, serves the whole comparison.
on_wine=false
if [[ ${#emulator[@]} -gt 0 && $(basename "${emulator[-1]}") == wine* ]]; then
  on_wine=true
  server=("${emulator[@]}")
  server[-1]=$(dirname "${emulator[-1]}")/wineserver
  "${server[@]}" -p
  trap '"${server[@]}" -k; rm -rf "$work"' EXIT
fi

# Inputs every program gets: ordinary values, values of more than eight
# digits (the scanner takes eight at a time), values whose arithmetic
# overflows, divides by zero or is invalid in the programs, texts the scanners
# reject, and the ends of input.
common=(
  $'1 2 3\n'
  $'1.00000001 1 0\n'
  $'123456789 1 2\n'
  $'0.1234567890123456789012345 9.87654321e-7 12345678.9\n'
  $'3e38 3e38 3e38\n'
  $'-3e38 3e38 3e38\n'
  $'1e38 1e38 -1e38\n'
  $'1e13 1e13 1e13\n'
  $'2e38 2e38 0\n'
  $'1e20 -1e20 1e10\n'
  $'-3e38 -3e38 1\n'
  $'3.4028235e38 3.4028235e38 1\n'
  $'1e39\n'
  $'1e-50 1e-50 1e-50\n'
  $'2147483647\n'
  $'2147483648\n'
  $'-2147483648\n'
  $'46341\n'
  $'65536\n'
  $'x\n'
  $'NaN\n'
  $'(1,2)\n'
  $'2*7 /\n'
  $'0 0 0\n'
  $'-0 -0 -0\n'
  $'\n\n\n'
  ''
  $'q\x1a\r\n'
  $'1\r\n2\r\n3\r\n'
)
# rootiter's dialogue: x, e, then answers.
rootiter=(
  $'0\n0.001\n'
  $'-1\n-1\n'
  $'-1\n-1e-3\n'
  $'2\n0.001\n1\n0.1\n0\n'
  $'3e38\n1e-3\n1\n-1\n0\n'
  $'1e-45\n0\n0\n'
  $'-4\n1\n1\n-5\n0\n'
  $'1e30\n1e-30\n1\n1e38\n0\n'
  $'-3e38\n-3e38\n0\n'
  $'/\n0.001\n'
  $'2\n0.001\n1\n0.001\n1\n0.5\n0\n'
)

run() {  # build program input-file -> writes $work/{out,err,code}.$4
  local build=$1 name=$2 input=$3 tag=$4
  local path="$build/programs/$name"
  [[ -e "$path.exe" ]] && path="$path.exe"
  if [[ $tag == reference ]]; then
    "$path" <"$input" >"$work/out.$tag" 2>"$work/err.$tag"
  else
    "${emulator[@]}" "$path" <"$input" >"$work/out.$tag" 2>"$work/err.$tag"
  fi
  echo $? >"$work/code.$tag"
}

runs=0
math_faults=0
read_faults=0
differences=0
compare() {  # program input
  local name=$1
  printf '%s' "$2" >"$work/input"
  run "$reference" "$name" "$work/input" reference
  run "$other" "$name" "$work/input" other
  runs=$((runs + 1))
  if grep -q 'error M' "$work/err.reference"; then
    math_faults=$((math_faults + 1))
  elif grep -q 'error F' "$work/err.reference"; then
    read_faults=$((read_faults + 1))
  fi
  local what
  for what in out err code; do
    if ! cmp -s "$work/$what.reference" "$work/$what.other"; then
      differences=$((differences + 1))
      printf 'DIFFERENT %s of %s on %q:\n' "$what" "$name" "$2"
      diff <(od -c "$work/$what.reference") <(od -c "$work/$what.other") |
        head -n 8
    fi
  done
}

for name in letterband rootiter squareband sumversus najveci; do
  for input in "${common[@]}"; do compare "$name" "$input"; done
done
for input in "${rootiter[@]}"; do compare rootiter "$input"; done

echo "$runs runs compared ($math_faults of them arithmetic faults," \
  "$read_faults input faults), $differences differences"
sessions_status=0
if $on_wine; then
  bash "$(dirname "$0")/console_sessions.sh" "$reference" "$other" \
    "${emulator[@]}" || sessions_status=1
fi
[[ $differences -eq 0 && $sessions_status -eq 0 ]]
