# Shared by the entry-point scripts: where things are and how to configure a build directory.
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# TOVREL_JOBS lets several builds share one machine without running it out of memory.
jobs="${TOVREL_JOBS:-$(nproc 2>/dev/null || echo 4)}"

# Build directories differ between clones and helpers; JUCE's sources do not, so ccache can serve
# them to every build directory alike.
export CCACHE_NOHASHDIR=1
# Paths below the clone's parent are hashed relative to it, so clones and worktrees side by side
# share cached objects of our own sources too.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$top")}"

# Where scripts/setup keeps JUCE; CMake is told the same place.
juce_version="8.0.6+ds-2"
juce_dir="${XDG_CACHE_HOME:-$HOME/.cache}/tovrelfo/juce-$juce_version"

configure ()
{
    local dir="$1"; shift
    cmake -S "$top" -B "$dir" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" -DTOVREL_JUCE_DIR="$juce_dir" "$@" >"$dir.configure.log" 2>&1 \
        || { cat "$dir.configure.log"; return 1; }
}
