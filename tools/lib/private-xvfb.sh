# shellcheck shell=bash
# Sourced by scripts that run the saver on a private virtual display.

# make_scratch_folder: sets workdir to a new temporary folder and, on exit,
# stops saver_pid and xvfb_pid (when set) and removes the folder.
make_scratch_folder() {
  workdir="$(mktemp -d)"
  xvfb_pid=""
  saver_pid=""
  trap remove_scratch_folder EXIT
}
remove_scratch_folder() {
  [ -z "$saver_pid" ] || kill "$saver_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$workdir"
}

# start_private_xvfb WIDTH HEIGHT WORKDIR [SCREENS]: starts Xvfb at 24 bits
# with SCREENS X screens of that size (one by default) on a display number
# it picks itself (written to WORKDIR/display, its log to WORKDIR/xvfb.log),
# exports DISPLAY and sets xvfb_pid; the caller kills xvfb_pid when done,
# and should the caller be killed outright the server ends with it. Waits
# up to 30 s, for a loaded machine; fails with the server's log when it
# does not come up.
start_private_xvfb() {
  local width="$1" height="$2" workdir="$3" screens="${4:-1}" screen_options=() screen
  for ((screen = 0; screen < screens; ++screen)); do screen_options+=(-screen "$screen" "${width}x${height}x24"); done
  # The server picks a free display number and writes it to fd 3.
  setpriv --pdeathsig TERM Xvfb -displayfd 3 "${screen_options[@]}" -nolisten tcp \
    3>"$workdir/display" 2>"$workdir/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 600); do
    [ -s "$workdir/display" ] && break
    sleep 0.05
  done
  if [ ! -s "$workdir/display" ]; then
    echo "Xvfb did not start:" >&2
    cat "$workdir/xvfb.log" >&2
    return 1
  fi
  DISPLAY=":$(head -n 1 "$workdir/display")"
  export DISPLAY
}

# lumo_settings_with_count WORKDIR COUNT: a settings store of its own for
# this run (XDG_CONFIG_HOME under WORKDIR) holding LumoCount = COUNT.
lumo_settings_with_count() {
  local workdir="$1" count="$2"
  export XDG_CONFIG_HOME="$workdir/config"
  mkdir -p "$XDG_CONFIG_HOME/lumo-saver"
  printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\veltrane\\qpr_saver]\n"LumoCount"=dword:%08x\n' "$count" \
    >"$XDG_CONFIG_HOME/lumo-saver/user.reg"
}

# start_saver_on_private_desktop SAVER WIDTH HEIGHT: a scratch folder, a
# private Xvfb of that size showing a desktop-like picture, a settings store
# of this run's own with nine characters, and the full-screen saver started
# there; sets workdir, xvfb_pid and saver_pid, all cleaned up on exit.
start_saver_on_private_desktop() {
  local saver="$1" width="$2" height="$3"
  make_scratch_folder
  start_private_xvfb "$width" "$height" "$workdir"
  tools/paint-desktop.sh "$width" "$height"
  lumo_settings_with_count "$workdir" 9
  "$saver" /s &
  saver_pid=$!
}
