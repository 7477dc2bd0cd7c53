# `cmake --install` to a prefix of our own: the program, its resources, the menu entry and the icon; the
# installed game, moved elsewhere as a whole, still finds its resources from its own location, and a
# program alone without them says how to give them. Run as install.sh WEXOLO SOURCE_DIR BUILD_DIR.
source "$(dirname "$0")/common.sh"
build_dir=$3

cmake --install "$build_dir" --prefix "$work/prefix" >install.log 2>&1 || fail "install failed: $(cat install.log)"
for file in bin/wexolo share/wexolo/Resources/data/stage_50.tmx share/applications/wexolo.desktop \
    share/icons/hicolor/256x256/apps/wexolo.png; do
    [ -s "prefix/$file" ] || fail "$file is not installed"
done
[ -x prefix/bin/wexolo ] || fail "the installed program cannot be run"
grep -qx 'Exec=wexolo' prefix/share/applications/wexolo.desktop || fail "the menu entry does not start wexolo"
grep -qx 'Icon=wexolo' prefix/share/applications/wexolo.desktop || fail "the menu entry has not the icon"
# A PNG's header, then its width and height as the first fields of IHDR.
header=$(od -An -tx1 -N24 prefix/share/icons/hicolor/256x256/apps/wexolo.png | tr -d ' \n')
[ "${header:0:16}" = 89504e470d0a1a0a ] || fail "the icon is not a PNG"
[ "${header:32:16}" = 0000010000000100 ] || fail "the icon is not 256x256"

mv prefix moved
mkdir elsewhere
(cd elsewhere && "$work/moved/bin/wexolo" --headless --mute --trace-host --data-dir data --frames 60 \
    --screenshot title.png >trace.txt 2>err.txt) || fail "the installed game exited with $?: $(cat elsewhere/err.txt)"
expect_in_order elsewhere/trace.txt 'host: setWindowSize(320, 569)' 'host: onSceneEnter(1)'
[ -s elsewhere/title.png ] || fail "the installed game drew no title"

mkdir alone
cp moved/bin/wexolo alone/
status=0
alone/wexolo --headless --mute --data-dir data --frames 1 >out.txt 2>err.txt || status=$?
[ "$status" = 1 ] || fail "the program without its resources exited with $status, not 1"
grep -qF -- '--resources DIR' err.txt || fail "no word on --resources: $(cat err.txt)"
echo "installed; the installed game finds its resources after a move"
