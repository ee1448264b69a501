#!/usr/bin/env bash
# Builds the coverage preset (g++ --coverage -O0, tests on), runs the test
# suite once from clean counters, and prints line and branch coverage of the
# library alone, file by file. Branches that only exception handling or
# unreachable code produces are left out, so the figures speak of the
# library's own decisions. Exits with the test suite's status.
#
#   COVERAGE_HTML=dir   also write a browsable report into dir
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/coverage
cmake --preset coverage >/dev/null
cmake --build --preset coverage
find "${build}" -name '*.gcda' -delete

# The test preset leaves out two kinds of test (its description says which
# and why): the installation tests, whose consumers are built without
# --coverage and so cannot link the instrumented library, and the one test
# whose 150-byte file-size limit also stops the coverage counters being
# written at its program's exit. Both run in every other build.
status=0
ctest --preset coverage || status=$?

filters=(--root . --object-directory "${build}" --filter 'listio/'
         --exclude-directories "${build}/CMakeFiles"
         --exclude-throw-branches --exclude-unreachable-branches)
echo "== line coverage of listio/"
gcovr "${filters[@]}" --txt
echo "== branch coverage of listio/"
gcovr "${filters[@]}" --txt --branches
echo "== listio/ in all"
gcovr "${filters[@]}" --print-summary --txt /dev/null
if [[ -n "${COVERAGE_HTML:-}" ]]; then
  mkdir -p "${COVERAGE_HTML}"
  gcovr "${filters[@]}" --html-details "${COVERAGE_HTML}/index.html"
  echo "report: ${COVERAGE_HTML}/index.html"
fi
exit "${status}"
