# Progress saved where it can no longer be written: a read-only folder, a read-only disk, a full disk
# (opened full, and filled after a killed run left its journal, so that opening needs no room). Each
# time the saved progress shows and plays (stage 2, open only after stage 1's clear, is cleared through
# stage select), one line says that changes will not be kept and a full disk is named as such (after
# the kill, a write that fits in the journal's old space is kept instead, without a line), and the
# store reads afterwards as it did before. Runs in a mount namespace of its own.
#   bash unwritable_store.sh WEXOLO STORE_PROBE SOURCE_DIR
set -euo pipefail
wexolo=$1
probe=$2
source_dir=$3
if [ -z "${WEXOLO_IN_MOUNT_NAMESPACE:-}" ]; then
    as_root=()
    [ "$(id -u)" = 0 ] || as_root=(--map-root-user)
    WEXOLO_IN_MOUNT_NAMESPACE=1 exec unshare --mount "${as_root[@]}" bash "$0" "$@"
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/wexolo-unwritable-store.XXXXXX")
cleanup() {
    umount -l "$work/disk" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
export XDG_DATA_HOME="$work/xdg" HOME="$work/home"
# In a sanitizer build, GCC 12's leak checker can crash while it reads the dynamic TLS of the GL
# driver's threads (its tracer's signal 11, not a finding) in some process layouts, this one's among
# them; without that walk the leak check still runs.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}intercept_tls_get_addr=0"
resources="$source_dir/Resources"
source "$source_dir/tests/desktop/e2e/road.sh"

play() {  # STAGE DATA_DIR: the road to the stage's solution; the host trace in trace.txt, errors in err.txt
    road_script "$1" >script.txt
    "$wexolo" --headless --mute --trace-host --data-dir "$2" --frames 600 --script script.txt >trace.txt 2>err.txt ||
        fail "the game exited with $?"
}

# A store of a player who has cleared stage 1, on a small disk of its own.
mkdir disk
mount -t tmpfs -o size=2m tmpfs disk
play 1 disk/data
grep -qxF 'host: rankingReportScore(1, 1)' trace.txt || fail "stage 1 was not cleared to make the progress"
saved=$("$probe" disk/data)
[ "$saved" = "2 1" ] || fail "the progress made is '$saved', expected '2 1'"

check() {  # LABEL WANTED_LINE: stage 2 played from what was saved, one line, nothing changed on disk
    grep -qxF "host: rankingReportScore(2, 1)" trace.txt || { cat err.txt trace.txt >&2; fail "$1: stage 2 was not open and cleared"; }
    [ "$(grep -c 'userdefault: ' err.txt)" = 1 ] || { cat err.txt >&2; fail "$1: not exactly one line from the store"; }
    grep -q "$2" err.txt || { cat err.txt >&2; fail "$1: the line does not say '$2'"; }
}

# The folder: its permission bits hold only for someone else than root, a read-only bind for root.
mount --bind disk/data disk/data
mount -o remount,bind,ro disk/data
play 2 disk/data
check "read-only folder" "changes will not be kept"
umount disk/data

mount -o remount,ro disk
play 2 disk/data
check "read-only disk" "cannot be written (the disk is read-only).*changes will not be kept"
mount -o remount,rw disk

fill() { dd if=/dev/zero of=disk/filler bs=4k 2>/dev/null || true; sync; }
fill
play 2 disk/data
check "full disk" "cannot be written (the disk is full).*will not be kept"
rm -f disk/filler

after=$("$probe" disk/data) || fail "the store did not open cleanly afterwards"
[ "$after" = "$saved" ] || fail "the store holds '$after' after the runs, '$saved' before"

# A killed run leaves the journal and its index beside the store: opening needs no room then, and a
# write finds the disk full unless it fits in the journal's old space, where it is kept.
road_script 1 | sed -n '1,4p' >script.txt
"$wexolo" --headless --mute --data-dir disk/data --frames 100000 --script script.txt >/dev/null 2>&1 &
pid=$!
for _ in $(seq 100); do [ -e disk/data/UserDefault.sqlite-shm ] && break; sleep 0.1; done
sleep 0.5
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
[ -e disk/data/UserDefault.sqlite-shm ] || fail "the killed run left no journal index"
fill
play 2 disk/data
grep -qxF 'host: rankingReportScore(2, 1)' trace.txt || { cat err.txt >&2; fail "full disk after a kill: stage 2 was not open and cleared"; }
lines=$(grep -c 'userdefault: ' err.txt || true)
[ "$lines" -le 1 ] || { cat err.txt >&2; fail "full disk after a kill: more than one line from the store"; }
[ "$lines" = 0 ] || grep -q "cannot be written (the disk is full).*will not be kept" err.txt ||
    { cat err.txt >&2; fail "full disk after a kill: the line does not name the full disk"; }
rm -f disk/filler
after=$("$probe" disk/data) || fail "the store did not open cleanly after the full disk"
[ "${after%% *}" -ge 2 ] || fail "the store holds '$after' after the full disk, '$saved' before"
[ -z "$(ls disk/data | grep corrupt)" ] || fail "the store was moved aside: $(ls disk/data)"
echo "read-only folder, read-only disk, full disk (opened full, and after a kill): progress shown and played, at most one line, nothing lost"
