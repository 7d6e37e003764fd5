#!/usr/bin/env bash
# Measures the CPU time an idle editor uses: starts it in a private tmux server (80x25),
# lets it settle for 1 s, then reads its user + system time from /proc/PID/stat over 5 s
# of idling. Prints the result; exits 1 when it is above the limit, 2 when the program
# could not be measured.
#
# Usage: scripts/idle-cpu.sh [--limit MS] [--seconds N] [command [args...]]
#   command defaults to build/klx; any long-running program can stand in for it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

limit_ms=50
seconds=5
while [ $# -gt 0 ]; do
  case "$1" in
    --limit) limit_ms=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || set -- "$top/build/klx"
# The program runs in a scratch directory (it may write files there): make a relative
# path absolute first.
if [[ $1 == */* && -e $1 ]]; then
  set -- "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")" "${@:2}"
fi
if ! command -v "$1" >/dev/null 2>&1; then
  echo "idle-cpu: $1 not found (build it first)" >&2
  exit 2
fi
command -v tmux >/dev/null 2>&1 || { echo "idle-cpu: tmux is missing" >&2; exit 2; }

socket="idle-cpu-$$"
workdir=$(mktemp -d)
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
  tmux_ kill-server >/dev/null 2>&1 || true
  rm -rf "$workdir"
}
trap cleanup EXIT

# exec: the pane's process is the program itself, not a shell around it.
printf -v cmdline '%q ' "$@"
tmux_ set -g -s default-terminal tmux-256color \; set -g -s escape-time 0 \; \
  set -g -s extended-keys on \; set -g status off \; set -g remain-on-exit on \; \
  new-session -d -s idle -x 80 -y 25 -c "$workdir" "exec $cmdline"

pid=$(tmux_ display-message -p -t idle '#{pane_pid}')
sleep 1

cpu_ticks() {
  local stat rest
  stat=$(cat "/proc/$pid/stat" 2>/dev/null) || return 1
  rest=${stat##*) }          # the fields after "pid (name) ", starting with the state
  read -r -a f <<<"$rest"
  echo $((f[11] + f[12]))    # utime + stime (fields 14 and 15)
}

pane_dead() { [ "$(tmux_ display-message -p -t idle '#{pane_dead}')" = 1 ]; }

if pane_dead || ! before=$(cpu_ticks); then
  echo "idle-cpu: the program ended at start ($*)" >&2
  tmux_ capture-pane -p -t idle | grep -v '^$' >&2 || true
  exit 2
fi
sleep "$seconds"
if pane_dead || ! after=$(cpu_ticks); then
  echo "idle-cpu: the program ended while idling ($*)" >&2
  exit 2
fi

hz=$(getconf CLK_TCK)
ms=$(((after - before) * 1000 / hz))
echo "idle CPU: ${ms} ms in ${seconds} s (pid $pid, limit ${limit_ms} ms): $*"
[ "$ms" -le "$limit_ms" ]
