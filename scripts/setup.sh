#!/usr/bin/env bash
# Installs what a fresh machine lacks, then configures and builds into the given
# directory. Usage: scripts/setup.sh [build-dir [extra cmake options...]]
# The directory is configured when it is new or when a -D option given here differs from
# its cache; options given before stay as they are. KLX_BUILD_TARGETS names the targets
# to build, separated by blanks (default: everything).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-"$top/build"}
shift || true

need=()
command -v cmake >/dev/null 2>&1 || need+=(cmake)
command -v g++ >/dev/null 2>&1 || need+=(g++)
command -v pkg-config >/dev/null 2>&1 || need+=(pkg-config)
command -v tmux >/dev/null 2>&1 || need+=(tmux)
# GNU screen, inside which an end-to-end test runs the program.
command -v screen >/dev/null 2>&1 || need+=(screen)
command -v python3 >/dev/null 2>&1 || need+=(python3)
command -v ninja >/dev/null 2>&1 || need+=(ninja-build)
pkg-config --exists tinfo 2>/dev/null || need+=(libncurses-dev)
# The terminfo entries of the common terminals (kitty, alacritty, rxvt-unicode ...), whose
# key strings a decoder test reads.
infocmp alacritty >/dev/null 2>&1 || need+=(ncurses-term)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
[ -f /usr/include/benchmark/benchmark.h ] || need+=(libbenchmark-dev)
# The fuzz targets: clang with its libFuzzer runtime.
command -v clang++ >/dev/null 2>&1 || need+=(clang)
compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-*.a" >/dev/null || need+=(libclang-rt-dev)
# The Debian package (CPack reads its dependencies with dpkg-shlibdeps, finding the
# programs with file) and the lint of the manual page.
command -v dpkg-shlibdeps >/dev/null 2>&1 || need+=(dpkg-dev)
command -v file >/dev/null 2>&1 || need+=(file)
command -v groff >/dev/null 2>&1 || need+=(groff-base)
command -v mandoc >/dev/null 2>&1 || need+=(mandoc)
command -v locale-gen >/dev/null 2>&1 || locale -a 2>/dev/null | grep -qi 'c\.utf-\?8' || need+=(locales)

# shellcheck source=scripts/install_missing.sh
. "$top/scripts/install_missing.sh"
install_missing setup ${need[@]+"${need[@]}"} || exit 1

cache="$build_dir/CMakeCache.txt"
configure=()
if [ ! -f "$cache" ]; then
  command -v ninja >/dev/null 2>&1 && configure=(-G Ninja)
  configure+=("$@")
else
  for option in "$@"; do
    case "$option" in
      -D*=*)
        name=${option#-D}
        value=${name#*=}
        name=${name%%=*}
        name=${name%%:*}
        cached=$(grep -m1 "^$name:[A-Z_]*=" "$cache" || true)
        if [ "$cached" = "" ] || [ "${cached#*=}" != "$value" ]; then
          configure=("$@")
          break
        fi
        ;;
    esac
  done
fi
if [ ${#configure[@]} -gt 0 ] || [ ! -f "$cache" ]; then
  cmake -S "$top" -B "$build_dir" "${configure[@]}" >/dev/null
fi
build=(cmake --build "$build_dir" -j "$(nproc)")
# shellcheck disable=SC2206  # the targets are separated by blanks
targets=(${KLX_BUILD_TARGETS:-})
if [ ${#targets[@]} -gt 0 ]; then
  build+=(--target "${targets[@]}")
fi
"${build[@]}"
