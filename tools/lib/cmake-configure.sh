# shellcheck shell=bash
# cmake_configure DIR ARGS...: configures a build folder from the source
# folder (the current one), quietly. A new folder gets Ninja where it is
# installed, which keeps every processor busy through a build of many small
# targets better than make; a folder configured before keeps its generator.
cmake_configure() {
  local dir="$1"
  shift
  local generator=()
  if [ ! -f "$dir/CMakeCache.txt" ] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
  cmake -S . -B "$dir" "${generator[@]}" "$@" >/dev/null
}
