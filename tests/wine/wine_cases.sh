# shellcheck shell=bash disable=SC2154,SC2034  # run.sh sets saver, the probes and scratch, and reads wine_cases
# The cases of the Wine suite, sourced by run.sh after wine_checks.sh. Each
# runs in a subshell with -e; run.sh runs them in the order of wine_cases.
wine_cases=(resources dpi_aware japanese_fonts unknown_switches password_message full_screen configuration_dialog preview)

case_resources() {
  local report
  report="$(wine "$probe" "$(winepath -w "$saver")" 2>&1 | tr -d '\r' || true)"
  if [ "$report" != "resources ok" ]; then
    echo "$report"
    return 1
  fi
}

# The manifest is well-formed XML and declares the program aware of the
# system's DPI (Vista's element, which XP ignores); with the display
# settings at 200% the full-screen window still covers the screen in real
# pixels and draws.
case_dpi_aware() {
  local manifest aware window
  manifest="$scratch/manifest.xml"
  wine "$probe" --manifest "$(winepath -w "$saver")" 2>/dev/null | tr -d '\r' >"$manifest"
  xmllint --noout "$manifest"
  aware="$(xmllint --xpath "string(/*[local-name()='assembly']/*[local-name()='application' and
    namespace-uri()='urn:schemas-microsoft-com:asm.v3']/*[local-name()='windowsSettings']/*[local-name()='dpiAware'
    and namespace-uri()='http://schemas.microsoft.com/SMI/2005/WindowsSettings'])" "$manifest")"
  if [ "$aware" != true ]; then
    echo "the manifest does not declare dpiAware true: $(cat "$manifest")"
    return 1
  fi
  delete_settings
  store_character_count 9
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f >/dev/null 2>&1
  screenshot "$scratch/desktop.rgb"
  start_saver /s
  window="$(find_screen_window 20)" || { wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f; return 1; }
  sleep 2
  screenshot "$scratch/first.rgb"
  wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1
  expect_images_differ "$scratch/desktop.rgb" "$scratch/first.rgb" "nothing drawn over the desktop at 200%"
  xdotool key space
  expect_exit_code "$saver_pid" 10 0
  [ -n "$window" ]
}

# The imported font settings give the message boxes' and the dialog's
# fonts Japanese glyphs: without them every Japanese text is empty boxes.
case_japanese_fonts() {
  local report
  report="$(wine "$font_probe" 2>&1 | tr -d '\r' || true)"
  if [ "$report" != "fonts ok" ]; then
    echo "$report"
    return 1
  fi
}

case_unknown_switches() {
  local argument
  delete_settings
  # "--s" skips only one "-"; "/p" without a window handle is not a preview.
  for argument in /x --s / /p; do
    start_saver "$argument"
    # A message box or a window would keep it running.
    expect_exit_code "$saver_pid" 15 0
  done
  # The exit hook stores a fresh seed in every mode.
  expect_stored_seed
}

case_password_message() {
  local box wanted
  # Wine's message box traces its text as UTF-16 code units.
  WINEDEBUG=trace+msgbox start_saver /a
  box="$(find_window '^Lumo$' 20)"
  sleep 0.5
  xdotool windowfocus --sync "$box" key Return
  expect_exit_code "$saver_pid" 10 0
  wanted="$(utf16_escapes 'パスワードの設定はできません')"
  if ! grep -qF "L\"$wanted\"" "$scratch/saver.log"; then
    echo "message box text is not the Japanese message: $(grep -m1 'msgbox' "$scratch/saver.log")"
    return 1
  fi
}

case_full_screen() {
  local window other
  delete_settings
  store_character_count 9
  # Another program's window first: the saver must cover it.
  start_host - 8000
  other="$(find_window '^Lumo preview host$' 20)"
  screenshot "$scratch/desktop.rgb"

  start_saver /s
  window="$(find_screen_window 20)"
  if ! stacked_above "$window" "$(printf '0x%x' "$other")"; then
    echo "the saver's window is not above the other window: $(stacking_order | head -4 | tr '\n' ' ')"
    return 1
  fi
  # Characters enter from outside the screen, one after another.
  sleep 2
  screenshot "$scratch/first.rgb"
  sleep 1
  screenshot "$scratch/second.rgb"
  expect_images_differ "$scratch/desktop.rgb" "$scratch/first.rgb" "nothing drawn over the desktop"
  expect_images_differ "$scratch/first.rgb" "$scratch/second.rgb" "no animation between two screenshots 1 s apart"

  xdotool key space
  expect_exit_code "$saver_pid" 10 0
  expect_stored_seed
  expect_exit_code "$host_pid" 15 0
}

case_configuration_dialog() {
  local dialog box value
  delete_settings
  WINEDEBUG=trace+msgbox start_saver /c
  dialog="$(find_window '^環境設定$' 20)"
  sleep 0.5
  # The focus starts on OK; backwards from it is the edit field, whose text
  # is then selected and replaced by what is typed. 0 is out of range: a
  # message box, after which the field's text is selected again.
  xdotool windowfocus --sync "$dialog" key shift+Tab
  xdotool type 0
  xdotool key Return
  box="$(find_window '^Lumo$' 10)"
  xdotool windowfocus --sync "$box" key Return
  sleep 0.5
  xdotool windowfocus --sync "$dialog"
  xdotool type 7
  xdotool key Return
  expect_exit_code "$saver_pid" 10 0
  if ! grep -Eq 'msgbox:.*L"[^"]*[^0-9a-f\\]1[^0-9][^"]*[^0-9a-f\\]9[^0-9]' "$scratch/saver.log"; then
    echo "the range message does not name 1 and 9: $(grep -m1 msgbox "$scratch/saver.log")"
    return 1
  fi
  value="$(registry_value LumoCount)"
  if [ "$value" != "REG_DWORD 0x7" ]; then
    echo "LumoCount is '$value' after confirming 7"
    return 1
  fi

  # Escape cancels and stores nothing.
  start_saver
  dialog="$(find_window '^環境設定$' 20)"
  sleep 0.5
  xdotool windowfocus --sync "$dialog" key shift+Tab
  xdotool type 3
  xdotool key Escape
  expect_exit_code "$saver_pid" 10 0
  value="$(registry_value LumoCount)"
  if [ "$value" != "REG_DWORD 0x7" ]; then
    echo "LumoCount is '$value' after cancelling"
    return 1
  fi
}

# Run on a 4K screen (not in the default list): at the display settings'
# 100 % one character is drawn at her pictures' size, at 200 % twice as
# tall. The tallest of some looks; they may miss her tallest picture by
# some rows.
case_scale_on_4k() {
  local size normal double
  size="$(screen_geometry)"
  if [ "$size" != 3840x2160 ]; then
    echo "needs a 3840x2160 screen, not $size"
    return 1
  fi
  delete_settings
  store_character_count 1
  normal="$(tallest_character)" || return 1
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f >/dev/null 2>&1
  double="$(tallest_character)" || { wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f; return 1; }
  wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1
  echo "drawn $normal rows tall at 100 %, $double at 200 %"
  if [ "$normal" -le 150 ] || [ "$normal" -gt 219 ]; then
    echo "at 100 % the character is not her pictures' height (150 to 219 rows)"
    return 1
  fi
  if [ "$double" -lt $((2 * normal - 25)) ] || [ "$double" -gt $((2 * normal + 25)) ]; then
    echo "at 200 % the character is not twice as tall"
    return 1
  fi
}

# Runs the full-screen saver for a few seconds and prints the tallest the
# character was drawn, in rows.
tallest_character() {
  local tallest=0 height
  start_saver /s
  find_screen_window 30 >/dev/null || return 1
  sleep 2
  for _ in $(seq 10); do
    height="$(drawn_height)"
    [ "$height" -le "$tallest" ] || tallest="$height"
    sleep 0.3
  done
  xdotool key space >/dev/null
  expect_exit_code "$saver_pid" 10 0 >&2 || return 1
  echo "$tallest"
}

case_preview() {
  local report children
  store_character_count 9
  # The host reports its child windows half-way through its 6 s, destroys
  # its window and reports how the saver ended. Wine 8 shows nothing that
  # one process draws into another's window, so the preview's pictures are
  # not looked at here; the full-screen case sees the same painting code.
  start_host "$(winepath -w "$saver")" 6000
  expect_exit_code "$host_pid" 40 0
  report="$(tr -d '\r' <"$scratch/host.log")"
  children="$(grep '^child ' <<<"$report" || true)"
  if [ "$children" != "child 320 240 1" ]; then
    echo "expected one child of the saver filling the host's 320 x 240, got: ${children:-none}"
    return 1
  fi
  if ! grep -qx 'exit 0' <<<"$report"; then
    echo "host reported: $(tr '\n' ' ' <<<"$report")"
    return 1
  fi
}
