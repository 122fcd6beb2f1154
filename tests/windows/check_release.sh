#!/usr/bin/env bash
# Makes the release archive of a Windows build folder with `cpack -G ZIP`
# and checks what a user unpacks from it: Lumo-<version>-win32.zip (or
# -win64) holding one folder with the stripped Lumo.scr of that processor,
# README.txt for Notepad and the Wine font settings for regedit, nothing
# else. The archive is unpacked into <unpack folder>, so the Wine suite can
# run what ships.
#
#   check_release.sh <Windows build folder> <unpack folder>
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:?usage: check_release.sh <build folder> <unpack folder>}" && pwd)"
unpack="${2:?usage: check_release.sh <build folder> <unpack folder>}"
problems=0
problem() { echo "release: $*"; problems=$((problems + 1)); }

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
case "$(x86_64-w64-mingw32-objdump -f "$build/Lumo.scr")" in
  *"architecture: i386:x86-64"*) bits=64 ;;
  *"architecture: i386,"*) bits=32 ;;
  *) echo "release: cannot tell the processor of $build/Lumo.scr"; exit 1 ;;
esac
name="Lumo-$version-win$bits"

rm -f "$build/$name.zip"
(cd "$build" && cpack -G ZIP >cpack.log 2>&1) || { cat "$build/cpack.log"; exit 1; }
[ -f "$build/$name.zip" ] || { echo "release: cpack made no $name.zip"; ls "$build"/*.zip 2>/dev/null; exit 1; }

rm -rf "$unpack"
mkdir -p "$unpack"
(cd "$unpack" && cmake -E tar xf "$build/$name.zip")
listing="$(cd "$unpack" && find . -mindepth 1 | sort | tr '\n' ' ')"
wanted="./$name ./$name/Lumo.scr ./$name/README.txt ./$name/wine-japanese-fonts.reg "
[ "$listing" = "$wanted" ] || problem "the archive holds $listing; expected $wanted"
folder="$unpack/$name"

# The shipped program: the build's, stripped, for the same processor.
if [ -f "$folder/Lumo.scr" ]; then
  "$here/check_scr.sh" --stripped "$folder/Lumo.scr" >/dev/null || problem "$("$here/check_scr.sh" --stripped "$folder/Lumo.scr")"
  [ "$(x86_64-w64-mingw32-objdump -f "$folder/Lumo.scr" | grep -o "architecture: [^,]*")" = \
    "$(x86_64-w64-mingw32-objdump -f "$build/Lumo.scr" | grep -o "architecture: [^,]*")" ] ||
    problem "Lumo.scr is not the build's processor"
fi

# README.txt: UTF-8 with a byte-order mark and CR LF line ends, telling how
# to install and what Wine needs.
readme="$folder/README.txt"
if [ -f "$readme" ]; then
  [ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" = efbbbf ] || problem "README.txt has no UTF-8 byte-order mark"
  [ "$(grep -c $'\r$' "$readme")" -eq "$(wc -l <"$readme")" ] || problem "README.txt has lines without CR LF"
  for phrase in "Lumo $version" "${bits}-bit" 'choose "Install"' 'C:\Windows' 'wine regedit wine-japanese-fonts.reg' \
      fonts-ipafont-gothic 'ＭＳ Ｐゴシック'; do
    grep -qF -- "$phrase" "$readme" || problem "README.txt does not say: $phrase"
  done
fi

# The font settings: a regedit 5.00 file in UTF-16LE with its mark, with
# the two settings the Wine suite imports from it.
reg="$folder/wine-japanese-fonts.reg"
if [ -f "$reg" ]; then
  [ "$(head -c 2 "$reg" | od -An -tx1 | tr -d ' ')" = fffe ] || problem "wine-japanese-fonts.reg is not UTF-16LE with a byte-order mark"
  text="$(iconv -f UTF-16LE -t UTF-8 "$reg" | tr -d '\r')"
  [ "$(head -1 <<<"$text")" = $'\xef\xbb\xbfWindows Registry Editor Version 5.00' ] ||
    problem "wine-japanese-fonts.reg does not start with the regedit 5.00 header"
  for line in '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink]' \
      '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' '"ＭＳ Ｐゴシック"="IPAPGothic"'; do
    grep -qxF -- "$line" <<<"$text" || problem "wine-japanese-fonts.reg lacks the line $line"
  done
fi

[ $problems -eq 0 ] && echo "release $name.zip: ok"
[ $problems -eq 0 ]
