# Shared by the end-to-end tests of the desktop game. Each test runs as
#   bash <test>.sh WEXOLO_PROGRAM SOURCE_DIR
# in a scratch folder of its own, removed afterwards.
set -euo pipefail

wexolo=$1
source_dir=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/wexolo-e2e.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
# Never the user's data, whatever a test forgets to pass.
export XDG_DATA_HOME="$work/xdg"
export HOME="$work/home"
# Mesa's shader cache writes from a thread of its own, which the leak checker of a sanitizer build can
# crash on at exit; a test has no use for a cache kept between runs anyway.
export MESA_SHADER_CACHE_DISABLE=true
# In a sanitizer build the leak checker lists the suppressions it used on standard error; the tests
# read the program's own messages there.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"

# The game's resources with stage 1 swapped for a map of our own with a known solution, so that the
# plays below do not depend on how the shipped stages are tuned. Pass it with --resources.
resources="$work/resources"
mkdir -p "$resources/data"
for entry in "$source_dir"/Resources/*; do
    [ "$(basename "$entry")" = data ] || ln -s "$entry" "$resources/"
done
ln -s "$source_dir"/Resources/data/* "$resources/data/"
ln -sf "$source_dir/tests/desktop/fixtures/stage_01.tmx" "$resources/data/stage_01.tmx"
source "$source_dir/tests/desktop/e2e/road.sh"

# The host calls of a trace file, nothing else that reached standard output.
host_calls() { grep '^host: ' "$1" || true; }

# Fails unless every line after `file` occurs in the trace `file`, in that order.
expect_in_order() {
    local file=$1
    shift
    local missing
    missing=$(host_calls "$file" | awk -v want="$(printf '%s\n' "$@")" '
        BEGIN { n = split(want, lines, "\n"); if (lines[n] == "") n--; i = 1 }
        i <= n && $0 == lines[i] { i++ }
        END { if (i <= n) print lines[i] }')
    if [ -n "$missing" ]; then
        host_calls "$file" >&2
        fail "'$missing' missing (or out of order) in $file"
    fi
}

# Fails when the trace `file` holds the line.
expect_absent() {
    if host_calls "$1" | grep -qxF -- "$2"; then
        host_calls "$1" >&2
        fail "'$2' should not be in $1"
    fi
}
