#!/usr/bin/env bash
# Makes doc/screenshot.png, the picture at the top of the README, again from the program's
# own screen (scripts/screenshot.py): run it when the screen changes, look at the picture
# and commit it. Installs what a fresh Debian machine lacks for it (Debian's Pillow for
# its python3, the DejaVu fonts, tmux) and builds the program (in build/ unless a build
# folder is given).
# Usage: scripts/screenshot.sh [output.png [build-dir]]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-"$top/doc/screenshot.png"}
build_dir=${2:-"$top/build"}
font=/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf

need=()
/usr/bin/python3 -c "import PIL" >/dev/null 2>&1 || need+=(python3-pil)
[ -f "$font" ] || need+=(fonts-dejavu-core)
command -v tmux >/dev/null 2>&1 || need+=(tmux)
# shellcheck source=scripts/install_missing.sh
. "$top/scripts/install_missing.sh"
install_missing screenshot ${need[@]+"${need[@]}"} || exit 1

KLX_BUILD_TARGETS="klx klxhelp" "$top/scripts/setup.sh" "$build_dir"
# Debian's python3, the one its Pillow belongs to.
/usr/bin/python3 "$top/scripts/screenshot.py" --klx "$build_dir/klx" --out "$out"
