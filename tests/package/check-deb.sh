#!/usr/bin/env bash
# The Debian package as a user meets it: it holds both programs, the menu entry,
# the AppStream metainfo (which appstreamcli accepts), the MIME type, the icons,
# a manual page for each program, the copyright and the sample as an example;
# it declares the libraries it links and what the window needs to be Japanese,
# which apt can satisfy; lintian finds no error and misses no manual page.
# Then dpkg installs it into a temporary root that knows this machine's
# packages, so that its dependencies and files are checked against them, the
# programs answer --version, rumitaku-cli renumbers the example as the manual
# page shows, the desktop's tools learn the .snr type with its English comment
# and the Japanese one from the installed files, and purging it takes every
# file away again. A rumitaku installed on this machine is left as it is.
#   check-deb.sh DEB VERSION
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib.sh"
ensure_packages appstream
deb=$(realpath "$1")
version=$2
fail() { echo "$*" >&2; exit 1; }
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

contents=$(dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|')
expected=(/usr/bin/rumitaku /usr/bin/rumitaku-cli /usr/share/applications/rumitaku.desktop
          /usr/share/mime/packages/rumitaku.xml /usr/share/icons/hicolor/scalable/apps/rumitaku.svg
          /usr/share/man/man1/rumitaku-cli.1.gz /usr/share/man/man1/rumitaku.1.gz
          /usr/share/metainfo/invalid.users.rumitaku.metainfo.xml /usr/share/doc/rumitaku/copyright
          /usr/share/doc/rumitaku/changelog.gz /usr/share/doc/rumitaku/examples/sample.snr)
for size in 16 24 32 48 64 128 256; do
  expected+=("/usr/share/icons/hicolor/${size}x$size/apps/rumitaku.png")
done
for path in "${expected[@]}"; do
  grep -qx "$path" <<<"$contents" || fail "the package lacks $path"
done
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package is not version $version"
depends=$(dpkg-deb -f "$deb" Depends)
names=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")
for library in libc6 libstdc++6 libqt6widgets6; do
  grep -qxF "$library" <<<"$names" || fail "Depends does not name $library: $depends"
done
# Qt's own texts in Japanese, and a Japanese font: any one of these will do.
clauses=$(sed 's/, */\n/g' <<<"$depends")
for clause in "qt6-translations-l10n" \
              "fonts-noto-cjk | fonts-ipafont-gothic | fonts-vlgothic | fonts-takao-gothic"; do
  grep -qxF "$clause" <<<"$clauses" || fail "Depends has no clause \"$clause\": $depends"
done
for name in $(sed 's/ *([^)]*)//g; s/[,|]/ /g' <<<"$depends"); do
  apt-cache show "$name" >/dev/null 2>&1 || fail "apt knows no package $name, which Depends names"
done
# Simulated: apt resolves the whole field from this machine's sources.
apt-get satisfy --simulate "$depends" >/dev/null || fail "apt cannot satisfy Depends: $depends"

unpacked=$(mktemp -d)
root=$(mktemp -d)
trap '"${sudo[@]}" rm -rf "$unpacked" "$root"' EXIT
dpkg-deb -x "$deb" "$unpacked"
appstreamcli validate --no-net "$unpacked"/usr/share/metainfo/*.metainfo.xml ||
  fail "appstreamcli does not accept the package's metainfo"
cmp "$unpacked/usr/share/doc/rumitaku/examples/sample.snr" "$(dirname "$0")/../../samples/sample.snr" ||
  fail "the package's example is not samples/sample.snr"

# Each manual page's example starts from the installed sample, where the package puts it.
for page in rumitaku rumitaku-cli; do
  named=$(zcat "$unpacked/usr/share/man/man1/$page.1.gz" | grep -o '/usr/share/doc/rumitaku/examples/[^ ]*' || true)
  [ -n "$named" ] || fail "the manual page $page names no installed example"
  for path in $named; do
    grep -qx "$path" <<<"$contents" || fail "the manual page $page names $path, which the package lacks"
  done
done

# Warnings are listed in the log; an error fails, and so does a program without its page.
findings=$(lintian --fail-on error "$deb") || { echo "$findings"; fail "lintian found an error in the package"; }
echo "$findings"
! grep -q "no-manual-page" <<<"$findings" || fail "lintian finds a program without a manual page"

# What this machine has of rumitaku, which the check must not change.
installed_here() {
  dpkg-query -W -f='${Status} ${Version}\n' rumitaku 2>/dev/null || true
  md5sum /usr/bin/rumitaku /usr/bin/rumitaku-cli 2>/dev/null || true
}
before=$(installed_here)

# The temporary root's package database is this machine's without rumitaku:
# its packages satisfy the dependencies, their file lists are checked for
# clashes, and no trigger of theirs runs there.
admin=$root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
awk 'BEGIN { RS = ""; ORS = "\n\n" } !/^Package: rumitaku\n/' /var/lib/dpkg/status >"$admin/status"
find /var/lib/dpkg/info -maxdepth 1 -name '*.list' ! -name 'rumitaku.list' ! -name 'rumitaku:*' \
  -exec cp -t "$admin/info" {} +
"${sudo[@]}" dpkg --root="$root" --install "$deb" || fail "dpkg does not install the package"

said=$("$root/usr/bin/rumitaku-cli" --version)
grep -qF "$version" <<<"$said" || fail "rumitaku-cli --version says: $said"
window_said=$("$root/usr/bin/rumitaku" --version)
grep -qF "$version" <<<"$window_said" || fail "rumitaku --version says: $window_said"
# The manual page's example, on a copy of the installed sample.
cp "$root/usr/share/doc/rumitaku/examples/sample.snr" "$unpacked/sample.snr"
renumbered=$(cd "$unpacked" && "$root/usr/bin/rumitaku-cli" --start 1 sample.snr) ||
  fail "rumitaku-cli --start 1 sample.snr fails: $renumbered"
grep -qF "条件イベント 3 個を CE_0001〜CE_0003 に振り直しました" <<<"$renumbered" ||
  fail "rumitaku-cli --start 1 sample.snr says: $renumbered"
[ -s "$unpacked/sample_rnm.snr" ] || fail "rumitaku-cli made no sample_rnm.snr"

# The desktop's tools, as the triggers run them on an installation.
update-mime-database "$root/usr/share/mime"
update-desktop-database "$root/usr/share/applications"
type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$root/usr/share/mime/packages/rumitaku.xml")
[ -n "$type" ] || fail "the installed MIME XML declares no type"
grep -q "^[0-9]*:$type:\*\.snr$" "$root/usr/share/mime/globs2" || fail "*.snr is not $type in the database"
described=$root/usr/share/mime/$type.xml
grep -q "^ *<comment>Yorumaki scenario file</comment>" "$described" ||
  fail "the database gives $type no English comment by default"
grep -q '<comment xml:lang="ja">ヨルマキシナリオファイル</comment>' "$described" ||
  fail "the database gives $type no Japanese comment"
grep -q "^$type=.*rumitaku.desktop" "$root/usr/share/applications/mimeinfo.cache" ||
  fail "the desktop's cache does not offer rumitaku for $type"

"${sudo[@]}" dpkg --root="$root" --purge rumitaku || fail "dpkg does not purge the package"
while read -r path; do
  [ -d "$root$path" ] || [ ! -e "$root$path" ] || fail "purging the package left $path"
done <<<"$contents"
after=$(installed_here)
[ "$after" = "$before" ] ||
  fail "the rumitaku installed on this machine changed during the check (another installation?):" \
    "before: ${before:-none}; after: ${after:-none}"
echo "installed into a temporary root, ran both programs ($said) and purged rumitaku $version"
