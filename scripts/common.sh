# Shared by scripts/run and scripts/test: configure and build one tree.
# usage: orv_build <dir> <cmake args...> -- <targets...>
orv_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export CCACHE_DIR="${CCACHE_DIR:-$orv_root/.ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
orv_jobs="${ORV_JOBS:-$(nproc)}"

orv_build() {
  local dir="$1"; shift
  local args=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do args+=("$1"); shift; done
  [ "${1:-}" = "--" ] && shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$orv_root" -B "$dir" -G Ninja "${args[@]}" >/dev/null
  else
    cmake "$dir" "${args[@]}" >/dev/null
  fi
  cmake --build "$dir" -j "$orv_jobs" ${1:+--target "$@"}
}
