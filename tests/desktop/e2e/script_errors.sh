# A malformed script is an error naming the file and the line, exit code 2, and nothing runs: no host
# call, no settings store, no recording.
source "$(dirname "$0")/common.sh"

cases=(
    "unknown event|0 down 10 10\n5 tap 10 10\n|bad.txt:2: unknown event 'tap'"
    "missing coordinate|# comment\n\n3 up 10\n|bad.txt:3: up needs two coordinates"
    "frames going back|9 down 1 1\n8 up 1 1\n|bad.txt:2: frame 8 comes after frame 9"
    "not a number|0 move ten 10\n|bad.txt:1: coordinates must be finite numbers"
    "no frame|down 1 1\n|bad.txt:1: 'down' is not a frame number"
)
for row in "${cases[@]}"; do
    IFS='|' read -r label text message <<<"$row"
    printf "$text" >bad.txt
    rm -rf data rec.txt
    status=0
    "$wexolo" --headless --trace-host --frames 5 --data-dir data --script bad.txt --record rec.txt \
        >out.txt 2>err.txt || status=$?
    [ "$status" = 2 ] || fail "$label: exit code $status, not 2"
    grep -qF -- "$message" err.txt || fail "$label: '$message' not in: $(cat err.txt)"
    [ ! -s out.txt ] || fail "$label: the game ran: $(cat out.txt)"
    [ ! -e data ] || fail "$label: touched the data directory"
    [ ! -e rec.txt ] || fail "$label: started a recording"
done
echo "${#cases[@]} malformed scripts rejected before anything ran"
