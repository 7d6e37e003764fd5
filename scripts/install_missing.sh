# Sourced by the scripts that set up what a fresh Debian machine lacks.
# install_missing WHO PACKAGE...: installs the packages with apt-get as root, or through
# sudo; with neither, says so (naming WHO, the script asking) and returns 1. Nothing to do
# for an empty list.
install_missing() {
  local who=$1
  shift
  [ $# -gt 0 ] || return 0
  echo "$who: installing $*" >&2
  local apt_get
  if [ "$(id -u)" -eq 0 ]; then
    apt_get=(apt-get)
  elif command -v sudo >/dev/null 2>&1; then
    apt_get=(sudo apt-get)
  else
    echo "$who: missing packages $* and no way to install them (not root, no sudo)" >&2
    return 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${apt_get[@]}" update -qq || true
  "${apt_get[@]}" install -y -qq "$@"
}
