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
# Depend mode: on a miss ccache takes the headers from the compiler's depfile instead of running
# the preprocessor first, which cost a cold build (CI on a fresh machine) about 2% more CPU.
export CCACHE_DEPEND="${CCACHE_DEPEND:-1}"
orv_jobs="${ORV_JOBS:-$(nproc)}"  # read again by orv_build, so ORV_JOBS=N orv_build ... works too

orv_build() {
  local dir="$1"; shift
  local args=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do args+=("$1"); shift; done
  [ "${1:-}" = "--" ] && shift
  # The AddressSanitizer trees build with clang unless the arguments name a compiler (docs/build.md).
  local compiler="" compiler_arg=""
  case " ${args[*]} " in
    *" -DCMAKE_CXX_COMPILER="*) ;;
    *" -DORV_SANITIZE=ON "*) args=("${orv_sanitized_compilers[@]}" "${args[@]}") ;;
  esac
  local arg
  for arg in "${args[@]}"; do
    case "$arg" in -DCMAKE_CXX_COMPILER=*) compiler_arg="${arg#*=}"; compiler="$(command -v "$compiler_arg" || echo "$compiler_arg")" ;; esac
  done
  # CMake cannot switch an existing tree's compiler (it drops every cache entry on the way), so a
  # tree configured with another compiler is configured afresh; its objects are rebuilt anyway. A
  # reconfigure stores the compiler as given (clang++), a first configure as found (/usr/bin/clang++).
  local cached=""
  [ -f "$dir/CMakeCache.txt" ] && cached="$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$dir/CMakeCache.txt")"
  if [ -n "$compiler" ] && [ -f "$dir/CMakeCache.txt" ] && [ "$cached" != "$compiler" ] && [ "$cached" != "$compiler_arg" ]; then
    echo "build: $dir was configured with another compiler; configuring it afresh with $compiler"
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles" "$dir/build.ninja"
  fi
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$orv_root" -B "$dir" -G Ninja "${args[@]}" >/dev/null
  else
    cmake "$dir" "${args[@]}" >/dev/null
  fi
  cmake --build "$dir" -j "${ORV_JOBS:-$orv_jobs}" ${1:+--target "$@"}
}

# The AddressSanitizer trees (the test tree) build with clang at -O0 and no debug information:
# a sanitizer's report names each frame's function (and UndefinedBehaviorSanitizer its file and
# line, which it carries itself), and line tables cost a fifth of a library batch's CPU time
# (docs/build.md). ORV_LINE_TABLES=1 builds them with line tables (-g1), for reports with file and
# line in every frame. Measured on the heaviest batches, clang -O0 takes about 60% of the CPU time
# of GCC -Og (GCC at -O0 is slower than at -Og under the sanitizers, and clang at -O1 as slow as
# GCC -Og). orv_build adds the compilers by itself. The ThreadSanitizer tree (scripts/tsan, not
# part of CI) stays on GCC -Og.
if [ "${ORV_LINE_TABLES:-0}" = 1 ]; then orv_sanitized_flags="-O0 -g1"; else orv_sanitized_flags="-O0 -g0"; fi
orv_tsan_flags="-Og -g1"
orv_sanitized_compilers=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)

# The test tree of scripts/test and scripts/build-time: sanitizers, tests, benchmarks (built so
# they keep compiling) and the libFuzzer targets (for the suite's short fuzzing pass).
orv_test_tree_args=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=$orv_sanitized_flags"
  -DORV_SANITIZE=ON -DORV_BUILD_TESTS=ON -DORV_BUILD_BENCH=ON -DORV_FUZZ=ON)

# The demo's sound switch for a start with the per-user folder $1: the demo's generated sounds
# are heard the first time (ORV_SOUND gives the volumes a start of 50), but once the folder keeps
# the player's options the switch stays off, for it would set the volumes they chose back to 50 at
# every start. A switch the caller set passes through as it is. Prints the switch, or nothing.
orv_demo_sound_switch() {
  [ -n "${ORV_SOUND+set}" ] && return 0
  [ -e "$1/options.txt" ] && return 0
  echo "ORV_SOUND=1"
}
