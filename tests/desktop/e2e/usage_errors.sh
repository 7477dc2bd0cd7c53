# Every bad option or value: its message and the usage line on standard error, exit code 2, nothing
# started and nothing written to the data directory.
source "$(dirname "$0")/common.sh"

printf '0 down 1 2\n' >good.txt
mkdir not-resources
# label | arguments (tab-separated) | part of the message
cases=(
    "unknown option|--fullscreen|unknown option '--fullscreen'"
    "stray word|play|unknown option 'play'"
    "stage zero|--stage	0|--stage needs a stage number from 1 to 50"
    "stage 51|--stage	51|--stage needs a stage number from 1 to 50"
    "stage word|--stage	first|--stage needs a stage number"
    "stage missing|--stage|--stage needs"
    "frames zero|--frames	0|--frames needs a whole number of frames"
    "frames negative|--frames	-3|--frames needs"
    "size one side|--size	450|--size needs WIDTHxHEIGHT"
    "size zero|--size	0x0|--size needs"
    "size huge|--size	99999x800|--size needs"
    "script missing value|--script|--script needs a file"
    "script not there|--script	absent.txt|--script absent.txt: No such file"
    "record missing value|--record|--record needs a file"
    "record over script|--script	good.txt	--record	good.txt|overwrite the --script file"
    "screenshot missing value|--screenshot|--screenshot needs a file"
    "data dir missing value|--data-dir|--data-dir needs a folder"
    "resources missing value|--resources|--resources needs a folder"
    "resources not the game's|--resources	not-resources|is not the game's Resources folder"
    "flag with a value|--mute=yes|--mute takes no value"
    "option taken for a value|--script	--data-dir	data|--script needs a file, not the option '--data-dir'"
    "frames overflowing|--frames	99999999999999999999|is too many: at most 4294967295"
    "screenshot folder missing|--screenshot	absent/end.png|--screenshot absent/end.png cannot be written: absent: No such file"
    "record under a file|--record	good.txt/in.txt|cannot be written: good.txt: Not a directory"
)
# Each case twice: with a data directory of its own, and with the user's default one.
for row in "${cases[@]}"; do
    IFS='|' read -r label arguments message <<<"$row"
    IFS=$'\t' read -r -a args <<<"$arguments"
    for where in own default; do
        data_args=()
        [ "$where" = default ] || data_args=(--data-dir data)
        rm -rf data "$XDG_DATA_HOME" "$HOME"
        status=0
        "$wexolo" --headless --frames 1 "${data_args[@]}" "${args[@]}" >out.txt 2>err.txt || status=$?
        [ "$status" = 2 ] || fail "$label ($where): exit code $status, not 2"
        grep -qF -- "$message" err.txt || fail "$label ($where): message '$message' not in: $(cat err.txt)"
        grep -q '^usage: wexolo ' err.txt || fail "$label ($where): no usage line in: $(cat err.txt)"
        [ ! -s out.txt ] || fail "$label ($where): wrote to standard output: $(cat out.txt)"
        [ ! -e data ] || fail "$label ($where): touched the data directory"
        [ ! -e "$XDG_DATA_HOME" ] && [ ! -e "$HOME" ] || fail "$label ($where): touched the user's data directory"
    done
done

# --help is no error: the options on standard output, exit code 0.
"$wexolo" --help >help.txt 2>err.txt || fail "--help exited with $?"
grep -q -- '--trace-host' help.txt || fail "--help does not list the options"
echo "${#cases[@]} bad command lines rejected"
