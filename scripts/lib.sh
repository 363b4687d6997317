# Shared by the entry-point scripts: where things are and how to configure a build directory.
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 4)"

# Build directories differ between clones and helpers; JUCE's sources do not, so ccache can serve
# them to every build directory alike.
export CCACHE_NOHASHDIR=1

configure ()
{
    local dir="$1"; shift
    cmake -S "$top" -B "$dir" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" "$@" >"$dir.configure.log" 2>&1 \
        || { cat "$dir.configure.log"; return 1; }
}
