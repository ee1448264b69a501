#!/usr/bin/env bash
# Builds the three Debian packages from a configured build directory (the
# programs, the shared library, the development files), checks their control
# fields and contents, builds them again from a copy of the source elsewhere
# and compares the two byte for byte, unpacks them into a scratch root,
# builds the C++ and C examples (examples/mean among them) against that root
# through the CMake package and pkg-config, runs them and a program, renders
# the manual pages, and runs lintian on each package with every tag shown.
# Exits non-zero on any failure, difference or lintian tag.
#
#   examples/ship_check.sh BUILD_DIR
set -euo pipefail

[[ $# -eq 1 ]] || {
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
programs=(letterband rootiter squareband sumversus najveci)
for tool in cmake cpack dpkg-deb dpkg-shlibdeps file readelf lintian man \
  pkg-config cc c++; do
  command -v "$tool" >/dev/null || {
    echo "ship_check: $tool is required" >&2
    exit 2
  }
done
[[ -f $build/CPackConfig.cmake ]] || {
  echo "ship_check: $build has no CPack configuration; configure it first" >&2
  exit 2
}

fail() {
  echo "ship_check: $*" >&2
  exit 1
}

cmake --build "$build" -j2 --target "${programs[@]}" listio listio_main \
  listio_shared listio_man listio_changelog >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! (umask 022 && unset SOURCE_DATE_EPOCH && cd "$work" && cpack -G DEB \
  --config "$build/CPackConfig.cmake" -B "$work/out") >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  fail "cpack failed"
fi
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' \
  "$build/CPackConfig.cmake")
arch=$(dpkg --print-architecture)
declare -A deb
for name in listio liblistio1 liblistio-dev; do
  deb[$name]=$work/out/${name}_${version}_${arch}.deb
  [[ -f ${deb[$name]} ]] || fail "no package $name: $(ls "$work/out")"
done
[[ $(find "$work/out" -maxdepth 1 -name '*.deb' | wc -l) -eq 3 ]] ||
  fail "more than three packages: $(ls "$work/out")"

# Reproducible: the same three packages, byte for byte, from a copy of the
# source in another folder, configured as this build and built in another
# folder, later, under another umask, with nothing set by the caller.
again=$work/again
mkdir -p "$again/source"
excluded=(--exclude=./build)
case $build/ in
  "$source_dir"/*) excluded+=("--exclude=./${build#"$source_dir"/}") ;;
esac
tar -C "$source_dir" "${excluded[@]}" -cf - . | tar -C "$again/source" -xf -
cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
configured=()
for name in CMAKE_BUILD_TYPE CMAKE_TOOLCHAIN_FILE CMAKE_CXX_COMPILER \
  CMAKE_CXX_FLAGS CMAKE_EXE_LINKER_FLAGS LISTIO_BUILD_TESTS \
  LISTIO_STATIC_PROGRAMS LISTIO_FP_DETECTION LISTIO_BUILD_SHARED; do
  if grep -q "^$name:" "$build/CMakeCache.txt"; then
    configured+=("-D$name=$(cache "$name")")
  fi
done
if ! (
  umask 002
  unset SOURCE_DATE_EPOCH
  cmake -S "$again/source" -B "$again/build" "${configured[@]}" &&
    cmake --build "$again/build" -j2 --target "${programs[@]}" listio \
      listio_main listio_shared listio_man listio_changelog &&
    cd "$again" && cpack -G DEB --config "$again/build/CPackConfig.cmake" \
    -B "$again/out"
) >"$work/again.log" 2>&1; then
  cat "$work/again.log" >&2
  fail "the second package build failed"
fi
for name in "${!deb[@]}"; do
  cmp "${deb[$name]}" "$again/out/$(basename "${deb[$name]}")" ||
    fail "$name differs between two builds of the same source"
done

# Control fields: sections, and what depends on what. The programs are
# static, so their package needs nothing else installed.
field() { dpkg-deb -f "${deb[$1]}" "$2"; }
for name in "${!deb[@]}"; do
  [[ $(field "$name" Package) == "$name" ]] || fail "$name: wrong Package"
  [[ -n $(field "$name" Maintainer) && -n $(field "$name" Description) ]] ||
    fail "$name: maintainer or description missing"
done
[[ $(field listio Section) == utils ]] || fail "listio: section"
[[ $(field liblistio1 Section) == libs ]] || fail "liblistio1: section"
[[ $(field liblistio-dev Section) == libdevel ]] || fail "liblistio-dev: section"
[[ -z $(field listio Depends) ]] ||
  fail "listio depends on: $(field listio Depends)"
[[ $(field liblistio1 Depends) == libc6* ]] ||
  fail "liblistio1 depends on: $(field liblistio1 Depends)"
[[ $(field liblistio-dev Depends) == "liblistio1 (= $version)" ]] ||
  fail "liblistio-dev depends on: $(field liblistio-dev Depends)"

# Contents, files and links, without the folders.
contents() {
  dpkg-deb -c "${deb[$1]}" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' |
    sort
}
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null ||
  gcc -print-multiarch)
libdir=usr/lib/$multiarch
docs() { printf 'usr/share/doc/%s/%s\n' "$1" changelog.gz "$1" copyright; }
expected_listio=$(
  printf 'usr/bin/%s\n' "${programs[@]}"
  printf 'usr/share/man/man1/%s.1.gz\n' "${programs[@]}"
  echo usr/share/man/man7/listio-reports.7.gz
  echo usr/share/lintian/overrides/listio
  docs listio
)
expected_runtime=$(
  echo "$libdir/liblistio.so.1"
  echo "$libdir/liblistio.so.$version"
  echo usr/share/lintian/overrides/liblistio1
  docs liblistio1
)
headers=(listio.h)
[[ -f $source_dir/include/listio.hpp ]] && headers+=(listio.hpp)
expected_dev=$(
  printf 'usr/include/%s\n' "${headers[@]}"
  printf "$libdir/%s\n" liblistio.a liblistio_main.a liblistio.so \
    pkgconfig/listio.pc cmake/listio/listioConfig.cmake \
    cmake/listio/listioConfigVersion.cmake cmake/listio/listioTargets.cmake
  echo usr/share/man/man3/listio.3.gz
  docs liblistio-dev
)
# The exported targets' per-configuration file is named after the build type.
actual_dev=$(contents liblistio-dev | grep -v '/listioTargets-[a-z]*\.cmake$')
for name in listio runtime dev; do
  case $name in
    listio) actual=$(contents listio) ;;
    runtime) actual=$(contents liblistio1) ;;
    dev) actual=$actual_dev ;;
  esac
  expected_var=expected_$name
  [[ $actual == "$(sort <<<"${!expected_var}")" ]] ||
    fail "$name contents:"$'\n'"$actual"$'\n'"expected:"$'\n'"${!expected_var}"
done

root=$work/root
for name in "${!deb[@]}"; do
  dpkg-deb -x "${deb[$name]}" "$root"
done
for p in "${programs[@]}"; do
  if readelf -l "$root/usr/bin/$p" | grep -q 'Requesting program interpreter'; then
    fail "$p is linked dynamically but the package declares no dependencies"
  fi
done
# Nothing installed names the folders the packages were built in.
if grep -rlF -e "$source_dir" -e "$build" "$root"; then
  fail "installed files name the source or build tree"
fi

# run PROGRAM INPUT EXPECTED: runs with INPUT on a pipe; compares stdout.
run() {
  printf '%s\n' "$2" | "$1" >"$work/run.out" || fail "$1 failed"
  printf %b "$3" | cmp -s - "$work/run.out" ||
    fail "$1 wrote: $(od -c "$work/run.out")"
}
export LD_LIBRARY_PATH=$root/$libdir
run "$root/usr/bin/najveci" '1 2 3' 'Unesi brojeve\r\nc je najveci       3.000000\r\n'

# The examples against the unpacked root. The C example's output is the
# same whichever way it is built.
hello_out='two numbers?\r\nsum       5.500000 product       6.000000\r\n'
hello_c_out=$hello_out
mean_out='numbers, then the end of input:\r\nnot a number, skipped\r\ncount                      2\r\nmean                         3.0\r\nsmallest                     2.0\r\nlargest                      4.0\r\n'
uses_shared() {
  readelf -d "$1" | grep -q 'Shared library: \[liblistio\.so\.1\]' ||
    fail "$1 does not use liblistio.so.1"
}
cmake_build() { # SOURCE BUILD [CMAKE ARGS...]
  local source=$1 out=$2
  shift 2
  cmake -S "$source" -B "$out" -DCMAKE_PREFIX_PATH="$root/usr" \
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF "$@" >"$work/cmake.log" 2>&1 &&
    cmake --build "$out" >>"$work/cmake.log" 2>&1 || {
    cat "$work/cmake.log" >&2
    fail "CMake build of $source failed"
  }
  grep -q "^listio_DIR:PATH=$root/" "$out/CMakeCache.txt" ||
    fail "$source found listio elsewhere"
}
cmake_build "$source_dir/examples/hello" "$work/hello"
run "$work/hello/hello" '1.5 4' "$hello_out"
cmake_build "$source_dir/examples/mean" "$work/mean"
run "$work/mean/mean" '2 x 4' "$mean_out"
cmake_build "$source_dir/examples/hello_c" "$work/hello_c"
run "$work/hello_c/hello_c" '1.5 4' "$hello_c_out"
cmake_build "$source_dir/examples/hello_c" "$work/hello_c_shared" \
  -DHELLO_SHARED=ON
run "$work/hello_c_shared/hello_c" '1.5 4' "$hello_c_out"
uses_shared "$work/hello_c_shared/hello_c"

# listio.pc names /usr, where the packages install; the unpacked root stands
# in for it.
export PKG_CONFIG_PATH=$root/$libdir/pkgconfig PKG_CONFIG_SYSROOT_DIR=$root
[[ $(pkg-config --variable=prefix listio) == "$root/usr" ]] ||
  fail "listio.pc prefix: $(grep '^prefix=' "$PKG_CONFIG_PATH/listio.pc")"
# shellcheck disable=SC2046
c++ -std=c++20 -O2 -o "$work/hello_pc" "$source_dir/examples/hello/main.cpp" \
  $(pkg-config --cflags --libs listio)
run "$work/hello_pc" '1.5 4' "$hello_out"
uses_shared "$work/hello_pc"
# shellcheck disable=SC2046
c++ -std=c++20 -O2 -o "$work/mean_pc" "$source_dir/examples/mean/main.cpp" \
  $(pkg-config --cflags --libs listio)
run "$work/mean_pc" '2 x 4' "$mean_out"
uses_shared "$work/mean_pc"
# shellcheck disable=SC2046
cc -O2 -o "$work/hello_c_pc" "$source_dir/examples/hello_c/main.c" \
  $(pkg-config --cflags --libs listio)
run "$work/hello_c_pc" '1.5 4' "$hello_c_out"
uses_shared "$work/hello_c_pc"
# shellcheck disable=SC2046
cc -O2 -static -o "$work/hello_c_static" "$source_dir/examples/hello_c/main.c" \
  $(pkg-config --cflags --static --libs listio)
run "$work/hello_c_static" '1.5 4' "$hello_c_out"

# The manual pages render without a warning.
for page in "$root"/usr/share/man/man*/*.gz; do
  warnings=$(man --warnings -l "$page" 2>&1 >/dev/null)
  [[ -z $warnings ]] || fail "$(basename "$page"): $warnings"
done

# lintian, with every tag shown (informational, pedantic and experimental
# ones too): silent on every package; what it would flag on purpose is
# overridden in the package, with the reason.
for name in listio liblistio1 liblistio-dev; do
  lintian -I -E --pedantic "${deb[$name]}" >"$work/lintian.$name" \
    2>"$work/lintian.$name.err" || true
  if grep -E '^[A-Z]: ' "$work/lintian.$name"; then
    fail "lintian reports on $name"
  fi
done

echo "ship_check: listio, liblistio1 and liblistio-dev $version ($arch):" \
  "contents and dependencies as expected; the C++ and C examples build and" \
  "run through CMake and pkg-config; manual pages render cleanly; a second" \
  "build gives the same packages byte for byte; lintian silent"
