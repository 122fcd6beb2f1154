#!/bin/sh
# Turns a UTF-8 text with Unix line ends into one Windows programs read as
# Unicode: CR LF line ends and a byte-order mark, in UTF-8 (Notepad) or
# UTF-16LE (regedit's "Version 5.00" files).
#   windows_text.sh UTF-8|UTF-16LE <input> <output>
set -eu
encoding="$1" input="$2" output="$3"
{ printf '\357\273\277'; sed 's/$/\r/' "$input"; } |
  iconv -f UTF-8 -t "$encoding" >"$output.tmp"
mv "$output.tmp" "$output"
