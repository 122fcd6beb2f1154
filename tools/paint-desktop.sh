#!/usr/bin/env bash
# Paints a desktop-like picture (a gradient, two windows with lines of
# "text", a task bar) on the root window of $DISPLAY, so that the saver has a
# desktop to freeze. Usage:
#   tools/paint-desktop.sh WIDTH HEIGHT [picture.png]
# The picture is kept in picture.png when one is named; with no $DISPLAY it
# is only made (for a Wayland compositor's background).
set -euo pipefail
width="$1"
height="$2"
workdir="$(mktemp -d)"
trap 'rm -rf "$workdir"' EXIT
picture="${3:-$workdir/desktop.png}"

# Positions in thousandths of the screen, so that any size looks alike.
px() { echo $(( $1 * width / 1000 )); }
py() { echo $(( $1 * height / 1000 )); }

draw=(-stroke '#30343c')
window() {  # left top right bottom title-colour page-colour line-colour
  local left top right bottom
  left="$(px "$1")"; top="$(py "$2")"; right="$(px "$3")"; bottom="$(py "$4")"
  local bar margin
  bar=$(( top + $(py 32) ))
  margin="$(px 8)"
  draw+=(-stroke '#30343c' -fill '#c8ccd4' -draw "rectangle $left,$top $right,$bottom")
  draw+=(-fill "$5" -draw "rectangle $left,$top $right,$bar")
  draw+=(-fill "$6" -draw "rectangle $(( left + margin )),$(( bar + margin )) $(( right - margin )),$(( bottom - margin ))")
  local step y end
  step="$(py 40)"
  for (( y = bar + step; y + 6 < bottom - margin; y += step )); do
    end=$(( right - 2 * margin - (y * 37 % (right - left)) / 3 ))
    draw+=(-stroke none -fill "$7" -draw "rectangle $(( left + 3 * margin )),$y $end,$(( y + 5 ))")
  done
}
window 70 110 477 583 '#2b5fb3' '#f4f4f0' '#9aa0aa'
window 547 278 922 778 '#7a3b8f' '#1e1e1e' '#6fbf73'
taskbar=$(( height - $(py 50) ))
draw+=(-stroke none -fill '#d9d9d9' -draw "rectangle 0,$taskbar $width,$height")
draw+=(-fill '#3c8d40' -draw "rectangle 4,$(( taskbar + 4 )) $(px 70),$(( height - 4 ))")

convert -size "${width}x${height}" gradient:'#2f6f9f-#0e2a47' "${draw[@]}" "$picture"
[ -n "${DISPLAY:-}" ] || exit 0
# display can end with status 1 after it has set the root's picture.
display -window root "$picture" || true
