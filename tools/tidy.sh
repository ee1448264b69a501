#!/usr/bin/env bash
# Runs clang-tidy, with the checks of .clang-tidy, on every file of listio/
# that a Linux build compiles (the library and its entry point), and fails
# on any finding. A run that analysed nothing must not pass for a clean one:
# each file's check profile is kept and counted, and the run fails unless
# every file has one naming the checks that ran on it.
#
#   tools/tidy.sh [BUILD_DIR]    (default build/tidy, configured here)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/tidy}
tidy=${CLANG_TIDY:-clang-tidy}
command -v "$tidy" >/dev/null || {
  echo "tidy: $tidy is required (apt-get install clang-tidy)" >&2
  exit 2
}

# Only the compilation database is needed: no tests, nothing built.
cmake -S . -B "$build" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
  -DLISTIO_BUILD_TESTS=OFF >/dev/null
mapfile -t files < <(sed -n 's|^ *"file": "\(.*/listio/[^/]*\.cpp\)",\{0,1\}$|\1|p' \
  "$build/compile_commands.json" | sort -u)
if [[ ${#files[@]} -eq 0 ]]; then
  echo "tidy: no listio/ file in $build/compile_commands.json" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%s\n' "${files[@]}" |
  xargs -P "${JOBS:-2}" -I{} sh -c '
    "$0" -p "$1" --quiet --enable-check-profile \
      --store-check-profile="$2/profiles" "$3" >"$2/$(basename "$3").out" 2>&1 ||
      echo "$3" >>"$2/failed"' "$tidy" "$build" "$work" {}

status=0
for file in "${files[@]}"; do
  out=$work/$(basename "$file").out
  # Findings, and errors that stopped the analysis; the count of warnings
  # in system headers is not one.
  if grep -qE ': (warning|error):' "$out" || grep -qxF "$file" "$work/failed" 2>/dev/null; then
    cat "$out"
    status=1
  fi
done

# Each file analysed leaves a profile naming the checks that ran on it.
# The summary gives the fewest and the most checks that ran on one file.
analysed=0
fewest=0
most=0
for file in "${files[@]}"; do
  profile=$(grep -lF "\"file\": \"$file\"" "$work"/profiles/*.json 2>/dev/null | head -1) || true
  checks=0
  [[ -n $profile ]] && checks=$(grep -c '\.wall"' "$profile")
  if [[ $checks -eq 0 ]]; then
    echo "tidy: $file was not analysed" >&2
    status=1
  else
    analysed=$((analysed + 1))
    ((fewest == 0 || checks < fewest)) && fewest=$checks
    ((checks > most)) && most=$checks
  fi
done
if [[ $fewest -eq $most ]]; then
  each="$most checks each"
else
  each="$fewest to $most checks each"
fi
echo "tidy: ${analysed} of ${#files[@]} listio/ files analysed with $each;" \
  "$([[ $status -eq 0 ]] && echo "no findings" || echo "FINDINGS above")"
exit "$status"
