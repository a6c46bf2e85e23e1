# Sourced by the build scripts: one compiler cache per machine that every
# clone shares. Paths below the clone are hashed relative to it and the
# working directory is left out of the hash, so a fresh clone in another
# folder reuses what any earlier clone compiled.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/tarsin-ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
# The default configuration precompiles the system headers; the cache serves
# files that use such a header only when it may ignore the header's own time
# stamps and the macros it defines (the header is rebuilt, and its users with
# it, whenever what it includes changes).
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
