#!/usr/bin/env bash
# Unpacks the static MPFR and GMP of a Debian architecture whose packages
# cannot be installed beside the host's, into a folder of their own: headers
# in DEST/include, libraries in DEST/lib. Nothing is installed on the build
# machine; the architecture only has to be known to apt (dpkg
# --add-architecture ARCH, then apt-get update).
#
#   cmake/toolchains/unpack-target-libs.sh ARCH DEST
#
# e.g. cmake/toolchains/unpack-target-libs.sh s390x build/s390x/target-libs
set -euo pipefail

if [[ $# -ne 2 ]]; then
  sed -n '2,10p' "$0" >&2
  exit 2
fi
arch=$1
dest=$2
if [[ -f $dest/lib/libmpfr.a && -f $dest/lib/libgmp.a ]]; then
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# As root, apt would hand the download to its own user, who cannot write
# into this private folder.
(cd "$work" && apt-get download -qq -o APT::Sandbox::User=root \
  "libmpfr-dev:$arch" "libgmp-dev:$arch")
for deb in "$work"/*.deb; do
  dpkg-deb -x "$deb" "$work/root"
done
mkdir -p "$dest/include" "$dest/lib"
# mpfr.h is in the common include folder, gmp.h in the architecture's.
find "$work/root/usr/include" -name '*.h' -exec cp {} "$dest/include/" \;
find "$work/root/usr/lib" \( -name libmpfr.a -o -name libgmp.a \) \
  -exec cp {} "$dest/lib/" \;
for file in include/mpfr.h include/gmp.h lib/libmpfr.a lib/libgmp.a; do
  if [[ ! -f $dest/$file ]]; then
    echo "unpack-target-libs.sh: $file missing from the $arch packages" >&2
    exit 1
  fi
done
echo "MPFR and GMP for $arch unpacked into $dest"
