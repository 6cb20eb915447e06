# Shared by scripts/run, scripts/test and scripts/bench: configure and build one tree.
# usage: orv_build <dir> <cmake args...> -- <targets...>
orv_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# The compiler cache outlives the clone: it lives in the user's cache folder, and paths are
# hashed relative to the folder that holds the clone (CCACHE_BASEDIR) with the working folder
# left out (hash_dir off), so a fresh clone in another folder of the same machine (CI does this
# on every run) finds the objects an earlier clone compiled. The precompiled headers need the
# sloppiness below to be cached. CCACHE_DISABLE=1 measures a cold build.
export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/orv-ccache}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$orv_root")}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"
orv_jobs="${ORV_JOBS:-$(nproc)}"  # read again by orv_build, so ORV_JOBS=N orv_build ... works too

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
  cmake --build "$dir" -j "${ORV_JOBS:-$orv_jobs}" ${1:+--target "$@"}
}

# The sanitized trees' compile flags: -Og compiles the template-heavy sources far faster than -O1
# under the sanitizers, and line tables (-g1) are all their stack traces need.
orv_sanitized_flags="-Og -g1"
