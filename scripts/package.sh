#!/usr/bin/env bash
# Builds the Debian package of the program, klx_<version>_<arch>.deb, with CPack from a
# build of klx: the program, its help, KLX.TXT, the manual page, README and LICENSE under
# /usr, its dependencies read from the shared libraries it links (dpkg-shlibdeps).
# Usage: scripts/package.sh [build-dir [output-dir]]   (default build/ and build/package/)
# Then: apt-get install ./build/package/klx_*.deb, and apt-get remove klx takes it away.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-"$top/build"}
out_dir=${2:-"$build_dir/package"}

# setup.sh installs what is missing (dpkg-dev and file among it) and builds the program.
KLX_BUILD_TARGETS="klx klxhelp" "$top/scripts/setup.sh" "$build_dir"
rm -rf "$out_dir"
cpack --config "$build_dir/CPackConfig.cmake" -B "$out_dir" >/dev/null
rm -rf "$out_dir/_CPack_Packages"
ls "$out_dir"/klx_*.deb
