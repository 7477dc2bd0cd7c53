# The Debian package as a packager checks it: scripts/package builds it in a tree of its own with only
# the packaged program; lintian finds nothing to say about it, desktop-file-validate and appstreamcli
# accept the menu entry and the AppStream file; the unpacked game runs from /usr/games and finds its
# resources. Run as package.sh WEXOLO SOURCE_DIR.
source "$(dirname "$0")/common.sh"
for tool in lintian desktop-file-validate appstreamcli dpkg-deb cpack; do
    command -v $tool >/dev/null || fail "$tool is not installed (scripts/install-deps installs it)"
done

bash "$source_dir/scripts/package" "$work/build-package" >package.log 2>&1 || fail "scripts/package failed: $(cat package.log)"
deb=$(tail -n 1 package.log)
[ -s "$deb" ] || fail "no package: $(cat package.log)"
# Only what the package holds was built: no test, benchmark or tool programs (but the layer check,
# which every build of the game runs before compiling it).
built=$(find "$work/build-package" -type f -perm -u+x -not -path '*/tools/layers/*' \
    \( -name '*_tests' -o -name '*bench*' -o -name 'wexolo-*' \) | head)
[ -z "$built" ] || fail "the package's build made more than the package: $built"

lintian --tag-display-limit 0 "$deb" >lintian.txt 2>lintian-err.txt || fail "lintian failed: $(cat lintian.txt lintian-err.txt)"
! grep -E '^(E|W): ' lintian.txt || fail "lintian reports errors or warnings: $(cat lintian.txt)"

dpkg-deb -x "$deb" root
for file in usr/games/wexolo usr/share/man/man6/wexolo.6.gz usr/share/doc/wexolo/copyright \
    usr/share/doc/wexolo/changelog.gz usr/share/applications/wexolo.desktop \
    usr/share/metainfo/jp.co.quibra.Wexolo.metainfo.xml usr/share/icons/hicolor/256x256/apps/wexolo.png \
    usr/share/wexolo/Resources/data/stage_50.tmx; do
    [ -s "root/$file" ] || fail "$file is not in the package"
done
[ ! -e root/usr/bin ] || fail "the package has /usr/bin: $(ls root/usr/bin)"
dpkg-deb -f "$deb" Section | grep -qx games || fail "the package's section is not games"
[ "$(dpkg-deb -f "$deb" Description | wc -l)" -gt 2 ] || fail "no extended description"

desktop-file-validate root/usr/share/applications/wexolo.desktop >desktop.txt 2>&1 ||
    fail "desktop-file-validate: $(cat desktop.txt)"
[ ! -s desktop.txt ] || fail "desktop-file-validate: $(cat desktop.txt)"
appstreamcli validate --no-net root/usr/share/metainfo/jp.co.quibra.Wexolo.metainfo.xml >appstream.txt 2>&1 ||
    fail "appstreamcli: $(cat appstream.txt)"
! grep -E '^(E|W): ' appstream.txt || fail "appstreamcli: $(cat appstream.txt)"

root/usr/games/wexolo --headless --mute --trace-host --data-dir data --frames 60 >trace.txt 2>err.txt ||
    fail "the packaged game exited with $?: $(cat err.txt)"
expect_in_order trace.txt 'host: onSceneEnter(1)'
echo "package: lintian, desktop-file-validate and appstreamcli accept it; the packaged game runs"
