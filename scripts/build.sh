#!/usr/bin/env bash
# Configures and builds into a build directory, everything or one target:
#   build.sh [--target TARGET] DIR [cmake options...]
# The progress lines go to DIR/build.log; they are shown only when the build
# fails.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
target=()
if [ "${1:-}" = --target ]; then
    target=(--target "$2")
    shift 2
fi
dir=$1
shift
mkdir -p "$dir"
log="$dir/build.log"
if ! { cmake -S "$here" -B "$dir" -G Ninja "$@" && cmake --build "$dir" "${target[@]}" -j "$(nproc)"; } > "$log" 2>&1; then
    cat "$log"
    echo "build failed in $dir (this log: $log)" >&2
    exit 1
fi
