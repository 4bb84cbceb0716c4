#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop needs: the files in
# their places, valid desktop entries, AppStream metadata and mime type, and that a data
# file is recognised as the suite's type by name and by content.
set -euo pipefail
build=${1:?usage: check_install.sh BUILD_DIR}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/usr
cmake --install "$build" --prefix "$prefix" >/dev/null

fail=0
expect() {
    if [ ! -e "$prefix/$1" ]; then echo "missing: $1"; fail=1; fi
}
for program in datalogger-cli loggersim; do expect "bin/$program"; done
for program in Datalogger Fetchbench; do
    [ -e "$build/app/$program" ] || [ -e "$build/fetchtool/$program" ] && expect "bin/$program"
done
expect share/applications/com.quorvane.Datalogger.desktop
expect share/applications/com.quorvane.Fetchbench.desktop
expect share/metainfo/com.quorvane.Datalogger.metainfo.xml
expect share/metainfo/com.quorvane.Fetchbench.metainfo.xml
expect share/mime/packages/quorvane-datalogger.xml
expect share/icons/hicolor/scalable/apps/com.quorvane.Datalogger.svg
expect share/icons/hicolor/scalable/apps/com.quorvane.Fetchbench.svg
expect share/icons/hicolor/scalable/mimetypes/application-x-quorvane-asmdata.svg
for size in 16 22 24 32 48 64 128 256; do
    expect "share/icons/hicolor/${size}x${size}/apps/com.quorvane.Datalogger.png"
    expect "share/icons/hicolor/${size}x${size}/apps/com.quorvane.Fetchbench.png"
    expect "share/icons/hicolor/${size}x${size}/mimetypes/application-x-quorvane-asmdata.png"
done
expect share/quorvane-datalogger/help/index.html
# Every picture and style sheet the guide links to is installed beside it.
guide=$(<"$prefix/share/quorvane-datalogger/help/index.html")
links=$(grep -oE '(src|href)="[^"#:]+"' <<<"$guide" || true)
while read -r link; do
    [ -n "$link" ] && expect "share/quorvane-datalogger/help/$(sed -E 's/^[a-z]+="(.*)"$/\1/' <<<"$link")"
done <<<"$links"
expect lib/udev/rules.d/60-quorvane-datalogger.rules
expect share/bash-completion/completions/datalogger-cli
for program in datalogger-cli loggersim; do expect "share/man/man1/$program.1.gz"; done
# Every manual page reads without a complaint from the formatter.
for page in "$prefix"/share/man/man1/*.1.gz; do
    said=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) ||
        fail=1
    [ -z "$said" ] || { echo "$(basename "$page"): $said"; fail=1; }
done
# The archive's watch as a user unit, starting the program where it was installed.
expect lib/systemd/user/quorvane-datalogger-watch.service
grep -qxF "ExecStart=$prefix/bin/datalogger-cli watch --archive \"%h/Datalogger Archive\"" \
    "$prefix/lib/systemd/user/quorvane-datalogger-watch.service" 2>/dev/null \
    || { echo "the watch unit does not start datalogger-cli watch"; fail=1; }

for entry in "$prefix"/share/applications/*.desktop; do
    desktop-file-validate "$entry" || fail=1
done
for meta in "$prefix"/share/metainfo/*.metainfo.xml; do
    appstreamcli validate --no-net "$meta" >/dev/null || { appstreamcli validate --no-net "$meta"; fail=1; }
done
xmllint --noout "$prefix/share/mime/packages/quorvane-datalogger.xml" || fail=1
said=$(XDG_DATA_DIRS="$prefix/share:/usr/share" update-mime-database "$prefix/share/mime" 2>&1) || fail=1
[ -z "$said" ] || { echo "$said"; fail=1; }

# A data file's first bytes, as the writer puts them: by name, and renamed (by content).
printf '\xff\xfe\xff\x12Q\0u\0o\0r\0v\0a\0n\0e\0 \0D\0a\0t\0a\0 \0f\0i\0l\0e\0\xa0\x05\0\0' \
    > "$tmp/run.AsmData"
cp "$tmp/run.AsmData" "$tmp/renamed.bin"
for file in run.AsmData renamed.bin; do
    type=$(XDG_DATA_DIRS="$prefix/share:/usr/share" XDG_DATA_HOME="$tmp/home" \
           xdg-mime query filetype "$tmp/$file")
    if [ "$type" != "application/x-quorvane-asmdata" ]; then
        echo "$file: xdg-mime says '$type'"; fail=1
    fi
done
# A double-click on a data file: the desktop's default for the type is Datalogger.
update-desktop-database "$prefix/share/applications" || fail=1
app=$(XDG_DATA_DIRS="$prefix/share:/usr/share" XDG_DATA_HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" \
      xdg-mime query default application/x-quorvane-asmdata)
if [ "$app" != "com.quorvane.Datalogger.desktop" ]; then
    echo "data files open with '$app'"; fail=1
fi
[ $fail -eq 0 ] && echo "install: all in place"
exit $fail
