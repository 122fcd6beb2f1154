# shellcheck shell=bash disable=SC2154  # run.sh sets saver, host and scratch
# Helpers of the Wine suite, sourced by run.sh: starting and awaiting Wine
# programs, finding their X windows, taking screenshots, reading the
# registry. Each check prints why it failed and returns non-zero; the cases
# run with -e and pipefail, so a helper that may find nothing says so with
# an empty output, not a failing pipeline.

settings_key='HKCU\Software\veltrane\qpr_saver'

# Starts the saver with the given arguments in the background; its pid is
# left in $saver_pid and its output in $scratch/saver.log.
start_saver() {
  wine "$saver" "$@" >"$scratch/saver.log" 2>&1 &
  saver_pid=$!
  echo "$saver_pid" >>"$scratch/pids"
}

# Starts the preview host with the given arguments; its pid is left in
# $host_pid and its output in $scratch/host.log.
start_host() {
  wine "$host" "$@" >"$scratch/host.log" 2>&1 &
  host_pid=$!
  echo "$host_pid" >>"$scratch/pids"
}

# Waits up to $2 seconds for process $1 to end and leaves its exit code in
# $exit_code; fails when it is still running.
wait_exit() {
  local pid="$1" deadline=$((SECONDS + $2))
  while kill -0 "$pid" 2>/dev/null; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "process $pid still running after $2 s"
      return 1
    fi
    sleep 0.2
  done
  wait "$pid"
  exit_code=$?
}

expect_exit_code() {
  local pid="$1" seconds="$2" wanted="$3"
  wait_exit "$pid" "$seconds" || return 1
  if [ "$exit_code" -ne "$wanted" ]; then
    echo "exit code $exit_code, expected $wanted"
    return 1
  fi
}

# Kills whatever a failed case left running, so the next case starts clean.
stop_saver_processes() {
  local pid left=0
  [ -f "$scratch/pids" ] || return 0
  while read -r pid; do
    if kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null
      left=1
    fi
  done <"$scratch/pids"
  rm -f "$scratch/pids"
  if [ "$left" -eq 1 ]; then
    wineserver -k >/dev/null 2>&1
    wineserver -w
    wineserver -p
  fi
}

# Prints the id of a visible window whose name matches the regular
# expression $1, waiting up to $2 seconds for it.
find_window() {
  local deadline=$((SECONDS + $2)) id
  while [ "$SECONDS" -lt "$deadline" ]; do
    id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  echo "no window named $1 after $2 s" >&2
  return 1
}

screen_geometry() { xwininfo -root | awk '/-geometry/ {print $2}' | sed 's/+.*//'; }

# Prints the id of a mapped top-level window that covers the whole screen,
# waiting up to $1 seconds; the list comes top of the stack first.
find_screen_window() {
  local deadline=$((SECONDS + $1)) size id
  size="$(screen_geometry)"
  while [ "$SECONDS" -lt "$deadline" ]; do
    id="$(xwininfo -root -children | awk -v g=" ${size}+0+0 " 'index($0, g) {print $1; exit}')"
    if [ -n "$id" ] && [[ "$(xwininfo -id "$id")" == *IsViewable* ]]; then
      echo "$id"
      return 0
    fi
    sleep 0.2
  done
  echo "no window covering the screen ($size) after $1 s" >&2
  return 1
}

# Ids of the top-level windows, top of the stack first.
stacking_order() { xwininfo -root -children | awk '/^ +0x/ {print $1}'; }

# True when window $1 is above window $2 (both as 0x... ids).
stacked_above() {
  local order
  order="$(stacking_order | tr '\n' ' ')"
  [[ " $order" == *" $1 "*" $2 "* ]]
}

# Raw RGB bytes of the screen, or of the rectangle $2 (WxH+X+Y), into $1.
screenshot() {
  if [ -n "${2:-}" ]; then
    import -window root -crop "$2" +repage -depth 8 "rgb:$1"
  else
    import -window root -depth 8 "rgb:$1"
  fi
}

# Rows from the first to the last with any pixel that is not black (the
# captured desktop of this screen, and the marks), or 0.
drawn_height() {
  import -window root -depth 8 rgb:- |
    convert -size "$(screen_geometry)" -depth 8 rgb:- -colorspace gray -threshold 0 \
      -scale "1x$(screen_geometry | cut -dx -f2)!" -threshold 0 -depth 8 gray:- | od -An -v -tu1 | tr -s ' ' '\n' | awk '
      NF { if ($1 > 0) { if (!first) first = NR; last = NR } }
      END { print first ? last - first + 1 : 0 }'
}

expect_images_differ() {
  if cmp -s "$1" "$2"; then
    echo "$3"
    return 1
  fi
}

# The UTF-16 code units of non-ASCII UTF-8 text $1 as Wine's traces write
# them: \30d1\30b9...
utf16_escapes() {
  printf '%s' "$1" | iconv -f UTF-8 -t UTF-16LE | od -An -v -tx2 | tr -s ' \n' ' ' |
    sed 's/^ //; s/ $//; s/ /\\/g; s/^/\\/'
}

# Prints "TYPE DATA" of value $1 of the saver's key, or nothing.
registry_value() {
  wine reg query "$settings_key" /v "$1" 2>/dev/null | tr -d '\r' |
    awk -v name="$1" '$1 == name {print $2, $3}' || true
}

# Stores "LumoCount"; nine characters give the most motion to see.
store_character_count() {
  wine reg add "$settings_key" /v LumoCount /t REG_DWORD /d "$1" /f >/dev/null 2>&1
}

delete_settings() { wine reg delete "$settings_key" /f >/dev/null 2>&1 || true; }

# The stored seed must be a 4-byte binary value from 0 to 32767.
expect_stored_seed() {
  local value type data
  value="$(registry_value RandomSeed)"
  type="${value%% *}"
  data="${value#* }"
  if [ "$type" != REG_BINARY ] || ! [[ "$data" =~ ^[0-9A-Fa-f]{8}$ ]]; then
    echo "RandomSeed is '$value', expected 4 bytes of REG_BINARY"
    return 1
  fi
  # Little-endian: the two high bytes are zero and bit 15 is clear.
  if [ "${data:4:4}" != 0000 ] || [ $((16#${data:2:2})) -ge 128 ]; then
    echo "RandomSeed $data is above 32767"
    return 1
  fi
}
