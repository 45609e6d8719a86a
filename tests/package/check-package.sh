#!/usr/bin/env bash
# Builds the Debian package through scripts/package.sh and checks what a
# user gets from it: the control fields and computed dependencies, exactly
# the files meant to be installed and no maintainer scripts, the desktop
# entry and the metainfo as their validators see them, icons of the sizes
# their folders name, both manual pages rendered without a warning, and the
# program telling the package's version; installed and purged in a private
# root, it leaves a user's files alone.
#   check-package.sh SOURCE_DIR BUILD_DIR OUT_DIR VERSION
set -uo pipefail
source_dir=$1 build=$2 out=$3 version=$4

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
check() { # check DESCRIPTION COMMAND...
  local what=$1
  shift
  "$@" || fail "$what"
}

rm -f "$out"/kumomado_*.deb
if ! deb=$(bash "$source_dir/scripts/package.sh" "$build" "$out" | tail -n 1) || [ ! -f "$deb" ]; then
  echo "FAIL: scripts/package.sh made no package" >&2
  exit 1
fi
echo "package: $deb"
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "kumomado_${version}_${arch}.deb" ] || fail "package file named $(basename "$deb")"

# Control fields.
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = kumomado ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', the project's is $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
depends=$(field Depends)
echo "Depends: $depends"
# What the program links, as dpkg-shlibdeps found it, and nothing for building.
names=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")
for needed in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libical3 libxcb1 libfontconfig1 libqt6keychain1; do
  grep -qxF "$needed" <<<"$names" || fail "Depends lacks $needed: $depends"
done
grep -Eq -- '-dev$|^cmake$|^g\+\+|^clang' <<<"$names" && fail "Depends names a build tool: $depends"
grep -q fonts-noto-cjk <<<"$(field Recommends)" || fail "Recommends lacks the Japanese fonts"

# Exactly these files, and no maintainer scripts: installing and removing
# the package touch nothing but its own files, never a user's Cal.ini or
# settings.
expected_files="./usr/bin/kumomado
./usr/share/applications/kumomado.desktop
./usr/share/doc/kumomado/copyright
./usr/share/icons/hicolor/128x128/apps/kumomado.png
./usr/share/icons/hicolor/16x16/apps/kumomado.png
./usr/share/icons/hicolor/22x22/apps/kumomado.png
./usr/share/icons/hicolor/24x24/apps/kumomado.png
./usr/share/icons/hicolor/256x256/apps/kumomado.png
./usr/share/icons/hicolor/32x32/apps/kumomado.png
./usr/share/icons/hicolor/48x48/apps/kumomado.png
./usr/share/icons/hicolor/64x64/apps/kumomado.png
./usr/share/icons/hicolor/scalable/apps/kumomado.svg
./usr/share/kumomado/screenshots/calendar.png
./usr/share/kumomado/screenshots/month-list.png
./usr/share/kumomado/screenshots/options.png
./usr/share/man/ja/man1/kumomado.1.gz
./usr/share/man/man1/kumomado.1.gz
./usr/share/metainfo/io.github.sorano.kumomado.metainfo.xml"
files=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
if [ "$files" != "$(sort <<<"$expected_files")" ]; then
  fail "the package's files differ from the expected ones:"
  diff <(sort <<<"$expected_files") <(echo "$files") >&2
fi
dpkg-deb --contents "$deb" | awk '{print $2}' | grep -vqx 'root/root' && fail "files not owned by root"
dpkg-deb --contents "$deb" | awk '$1 ~ /^-/ && $6 == "./usr/bin/kumomado" {print $1}' | grep -qx -- '-rwxr-xr-x' ||
  fail "the program is not rwxr-xr-x"
control=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v '^$' | sort | tr '\n' ' ')
[ "$control" = "control md5sums " ] || fail "control archive holds more than control and md5sums: $control"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
share=$root/usr/share

# The menu entry and the metainfo, by the desktop's own tools.
said=$(desktop-file-validate "$share/applications/kumomado.desktop" 2>&1) || fail "desktop-file-validate failed"
[ -z "$said" ] || fail "desktop-file-validate says: $said"
metainfo=$share/metainfo/io.github.sorano.kumomado.metainfo.xml
appstreamcli validate --no-net --pedantic "$metainfo" >&2 || fail "appstreamcli validate failed"
grep -q "<launchable type=\"desktop-id\">kumomado.desktop</launchable>" "$metainfo" || fail "no launchable desktop entry"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo's release is not $version"
for lang in "" ' xml:lang="ja"'; do
  grep -q "<name$lang>" "$metainfo" || fail "no name$lang"
  grep -q "<summary$lang>" "$metainfo" || fail "no summary$lang"
done
shots=$(grep -o 'screenshots/[a-z-]*\.png</image>' "$metainfo" | sed 's|</image>||')
[ -n "$shots" ] || fail "the metainfo names no screenshots"
for shot in $shots; do
  file -b "$share/kumomado/$shot" | grep -q '^PNG image data' || fail "$shot named in the metainfo is not in the package"
done

# The icon the entry names, at the size each folder says.
icon=$(sed -n 's/^Icon=//p' "$share/applications/kumomado.desktop")
[ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon"
for png in "$share"/icons/hicolor/*x*/apps/"$icon".png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  file -b "$png" | grep -q "^PNG image data, ${size/x/ x }," || fail "$png is $(file -b "$png")"
done

# Both manual pages render without a warning and tell the commands, the
# files and the exit statuses.
for page in "$share/man/man1/kumomado.1.gz" "$share/man/ja/man1/kumomado.1.gz"; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page: $warnings"
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null) || fail "man -l $page failed"
  for word in --export-ics --import-ics --sync-setup --sync --version --help Cal.ini Kumomado.conf autostart/kumomado.desktop 64; do
    grep -qF -- "$word" <<<"$text" || fail "$page does not mention $word"
  done
  zcat "$page" | grep -q "^\.TH KUMOMADO 1 .*\"Kumomado $version\"" || fail "$page is not of version $version"
done
grep -q '^NAME' <<<"$(LC_ALL=C.UTF-8 man -l "$share/man/man1/kumomado.1.gz")" || fail "no NAME in the English page"
grep -q '^名前' <<<"$(LC_ALL=C.UTF-8 man -l "$share/man/ja/man1/kumomado.1.gz")" || fail "no 名前 in the Japanese page"

# Installed and purged by dpkg in a root folder of its own (the machine's
# packages untouched), with a user's files there: the program goes, the
# user's schedule, settings and autostart entry stay as they were.
private=$root/private
mkdir -p "$private/var/lib/dpkg/info" "$private/var/lib/dpkg/updates" "$private/var/lib/dpkg/triggers"
touch "$private/var/lib/dpkg/status"
home=$private/home/user
user_files=$(printf '%s\n' "$home/.local/share/Sorano/Kumomado/Cal.ini" "$home/.config/Sorano/Kumomado.conf" \
  "$home/.config/autostart/kumomado.desktop" | sort)
for file in $user_files; do
  mkdir -p "$(dirname "$file")"
  echo "kept: $file" >"$file"
done
dpkg_private=(dpkg --root="$private" --force-depends --force-script-chrootless)
[ "$(id -u)" -eq 0 ] || dpkg_private+=(--force-not-root)
"${dpkg_private[@]}" -i "$deb" >/dev/null 2>&1 || fail "dpkg could not install the package in a private root"
[ -x "$private/usr/bin/kumomado" ] || fail "the private install holds no program"
"${dpkg_private[@]}" --purge kumomado >/dev/null 2>&1 || fail "dpkg could not purge the package"
[ -e "$private/usr/bin/kumomado" ] && fail "the program is still there after the purge"
left=$(find "$private" -path "$private/var/lib/dpkg" -prune -o -type f -print | sort)
[ "$left" = "$user_files" ] || fail "after the purge the files are: $left"
for file in $user_files; do
  [ "$(cat "$file")" = "kept: $file" ] || fail "$file changed"
done

# The packaged program tells the package's version, without a display.
told=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/kumomado" --version)
[ "$told" = "kumomado $version" ] || fail "kumomado --version says '$told'"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "package checked: $deb"
