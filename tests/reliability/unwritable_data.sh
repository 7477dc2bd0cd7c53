# A data directory that cannot be made (its parent is a file): the store says once that values last only
# until exit, stage 1 still plays to its clear screen, and nothing is written anywhere.
#   bash unwritable_data.sh WEXOLO SOURCE_DIR
set -euo pipefail
wexolo=$1
source_dir=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/wexolo-unwritable.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
export XDG_DATA_HOME="$work/xdg" HOME="$work/home"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

solution=$(sed -n 's/.*<property name="solution" value="\([^"]*\)".*/\1/p' "$source_dir/Resources/data/stage_01.tmx" |
    head -n 1 | tr , ' ')
cat >script.txt <<SCRIPT
30 down 84 171
32 up 84 171
100 down 36 396
102 up 36 396
170 down 160 300
172 up 160 300
200 down $solution
202 up $solution
SCRIPT
touch blocked
"$wexolo" --headless --mute --trace-host --data-dir blocked/data --frames 600 --script script.txt >trace.txt 2>err.txt ||
    fail "the game exited with $?"
grep -qxF 'host: rankingReportScore(1, 1)' trace.txt || fail "stage 1 was not cleared"
grep -qxF 'host: onSceneEnter(2)' trace.txt || fail "the clear screen did not show"
[ "$(grep -c 'userdefault: .*values last only until exit' err.txt)" = 1 ] ||
    { cat err.txt >&2; fail "the store did not say exactly once that nothing is kept"; }
[ ! -s blocked ] || fail "something was written into the blocking file"
[ -z "$(find . -name '*.sqlite*')" ] || fail "a store file was written: $(find . -name '*.sqlite*')"
echo "no data directory: stage 1 cleared, one line says nothing is kept"
