#!/usr/bin/env bash
# Builds the Debian package from a build folder and checks its control data and contents.
set -euo pipefail
build=${1:?usage: check_package.sh BUILD_DIR}
(cd "$build" && cpack -G DEB >/dev/null)
# The newest package in the folder. No pipes into a reader that may stop early: under
# pipefail the writer's SIGPIPE would fail the check by chance.
deb=""
for candidate in "$build"/quorvane-datalogger_*.deb; do
    [ -z "$deb" ] || [ "$candidate" -nt "$deb" ] && deb=$candidate
done
[ -f "$deb" ] || { echo "no package in $build"; exit 1; }
fail=0
info=$(dpkg-deb -I "$deb")
grep -q 'Depends:.*libqt6' <<<"$info" || { echo "no computed Qt dependency"; fail=1; }
listing=$(dpkg-deb -c "$deb")
contents=$(awk '{print $6}' <<<"$listing")
for path in ./usr/bin/datalogger-cli ./usr/share/applications/com.quorvane.Datalogger.desktop \
            ./usr/share/mime/packages/quorvane-datalogger.xml \
            ./usr/share/metainfo/com.quorvane.Datalogger.metainfo.xml \
            ./usr/share/icons/hicolor/scalable/apps/com.quorvane.Datalogger.svg \
            ./usr/lib/udev/rules.d/60-quorvane-datalogger.rules \
            ./usr/share/quorvane-datalogger/help/index.html; do
    grep -qx "$path" <<<"$contents" || { echo "package lacks $path"; fail=1; }
done
# Debian's triggers refresh the desktop, mime and icon caches; the scripts must not.
control=$(dpkg-deb --ctrl-tarfile "$deb" | tar -xO 2>/dev/null)
if grep -E 'update-(mime|desktop)|gtk-update-icon-cache' <<<"$control"; then
    echo "package scripts refresh caches by hand"; fail=1
fi
[ $fail -eq 0 ] && echo "package: $(basename "$deb") checked"
exit $fail
