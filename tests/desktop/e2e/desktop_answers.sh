# Headless, the buttons that call the phone's host are answered by the desktop too, and the host calls
# are still made: the title's share names its text and the captured picture, the ranking tells the
# saved best scores, the maker's apps and the recommended apps name the store page; each is told in a
# notice. Headless, nothing of the user's is touched: no browser is started, no picture saved in the
# pictures folder. Run as desktop_answers.sh WEXOLO SOURCE_DIR.
source "$(dirname "$0")/common.sh"

# A browser launcher that only says it was started.
mkdir bin
cat >bin/xdg-open <<'LAUNCHER'
#!/bin/sh
echo "$@" >>"$(dirname "$0")/../launched.txt"
LAUNCHER
chmod +x bin/xdg-open
export PATH="$work/bin:$PATH"
export XDG_PICTURES_DIR="$work/pictures"

# Window units of the title's buttons (450x800): share, ranking, the maker's apps, recommended apps.
cat >buttons.txt <<'SCRIPT'
60 down 69 496
62 up 69 496
200 down 236 171
202 up 236 171
300 down 236 98
302 up 236 98
400 down 84 98
402 up 84 98
SCRIPT
"$wexolo" --headless --mute --trace-host --data-dir data --frames 480 --script buttons.txt \
    --screenshot notice.png >trace.txt 2>err.txt || fail "the run exited with $?: $(cat err.txt)"
store='https://play.google.com/store/apps/details?id=jp.co.quibra.Wexolo'
expect_in_order trace.txt 'host: reportFlurryWithEvent("T_TWITTER")' 'host: rankingShowLeaderBoard(1)' \
    'host: launchWebView("quibra_appinfo")' 'host: showWallAd()'
grep -q '^host: launchTwitterWithImage(' trace.txt || fail "the share picture was not handed to the host"
for line in "desktop: savePicture(\"$work/data/result.png\")" \
    'desktop: notice("No best score yet: clear a stage")' "desktop: openUrl(\"$store\")" \
    "desktop: notice(\"The maker's apps: $store\")"; do
    grep -qxF -- "$line" trace.txt || fail "'$line' not in: $(grep '^desktop: ' trace.txt)"
done
[ "$(grep -cxF "desktop: openUrl(\"$store\")" trace.txt)" = 2 ] || fail "the store page was not named twice"
grep -q '^desktop: copyText(".*#Quibra.*")$' trace.txt || fail "no share text traced: $(grep '^desktop: ' trace.txt)"
[ -s data/result.png ] || fail "no captured screen in the data folder"
[ ! -e pictures ] || fail "a headless run saved pictures: $(ls pictures)"
[ ! -e launched.txt ] || fail "a headless run started a browser: $(cat launched.txt)"
[ "$(convert notice.png -crop 300x40+75+640 -format '%[fx:int(100*mean)]' info:)" -lt 50 ] ||
    fail "no notice band at the bottom of the screen"

echo "desktop_answers: share, ranking, the maker's apps and the recommended apps answered headless, nothing launched or saved"
