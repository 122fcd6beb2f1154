# shellcheck shell=bash
# Sourced by test scripts that wait for conditions and start processes of
# their own, and must leave none behind.

# Polls COMMAND until it succeeds; false once SECONDS have passed.
within() {  # seconds command...
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}
# The same, ending the test through the script's own fail with WHAT.
wait_until() {  # seconds what command...
  local seconds="$1" what="$2"
  shift 2
  within "$seconds" "$@" || fail "$what"
}

# A process that ended but is not reaped yet (a zombie) counts as gone.
running() {
  local stat
  stat="$(cat "/proc/$1/stat" 2>/dev/null)" || return 1
  stat="${stat##*) }"
  [ "${stat%% *}" != Z ]
}

# Asks the processes to end, then kills what is left after five seconds.
stop_processes() {
  local pid left
  [ $# -gt 0 ] || return 0
  kill "$@" 2>/dev/null || true
  for _ in $(seq 100); do
    left=()
    for pid in "$@"; do running "$pid" && left+=("$pid"); done
    [ ${#left[@]} -gt 0 ] || return 0
    sleep 0.05
  done
  kill -KILL "${left[@]}" 2>/dev/null || true
}
