# The game played from a zip archive of its resources (as a phone reads them from its package) is the
# same game as from the folder: the same host calls and the same pictures. A damaged archive is
# refused at the start with its reason.
source "$(dirname "$0")/common.sh"

cp -rL "$resources" flat
(cd flat && cmake -E tar cf ../wexolo.zip --format=zip -- *) || fail "cannot make the archive"

road_script 1 >road.txt
echo "330 screenshot blast.png" >>road.txt
for run in folder zip; do
    mkdir "$run"
    source=$resources
    [ "$run" = zip ] && source=$work/wexolo.zip
    (cd "$run" && "$wexolo" --headless --trace-host --resources "$source" --data-dir data --frames 700 \
        --script ../road.txt --screenshot last.png >trace.txt 2>errors.txt) || fail "the $run run exited with $?"
done
grep -q 'rankingReportScore(1, 1)' zip/trace.txt || fail "the road from the archive did not clear stage 1"
cmp folder/trace.txt zip/trace.txt || fail "the archive's run called the host differently"
cmp folder/blast.png zip/blast.png || fail "the frames during the blast differ"
cmp folder/last.png zip/last.png || fail "the last frames differ"
if grep -q 'zip:' zip/errors.txt; then fail "the archive's run logged: $(grep 'zip:' zip/errors.txt)"; fi

head -c 20000 wexolo.zip >damaged.zip
status=0
"$wexolo" --headless --resources damaged.zip --frames 10 >out.txt 2>err.txt || status=$?
[ "$status" = 2 ] || fail "a damaged archive gave exit code $status, not 2"
grep -q 'zip: .*damaged.zip: cannot open the archive' err.txt || fail "no reason for the damaged archive: $(cat err.txt)"
echo "the archive plays as the folder does; a damaged one is refused"
