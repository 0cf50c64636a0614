#!/usr/bin/env bash
# The Debian package as a user meets it: it holds both programs, the menu entry,
# the AppStream metainfo (which appstreamcli accepts), the MIME type, the icons,
# a manual page for each program and the copyright; it declares the libraries
# it links; lintian finds no error and misses no manual page. Then apt installs
# it on this machine, the desktop's databases learn the .snr type with its
# English comment and the Japanese one, rumitaku-cli answers --version, and
# removing it takes all of that away again.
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
          /usr/share/doc/rumitaku/changelog.gz)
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

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
appstreamcli validate --no-net "$unpacked"/usr/share/metainfo/*.metainfo.xml ||
  fail "appstreamcli does not accept the package's metainfo"

# Warnings are listed in the log; an error fails, and so does a program without its page.
findings=$(lintian --fail-on error "$deb") || { echo "$findings"; fail "lintian found an error in the package"; }
echo "$findings"
! grep -q "no-manual-page" <<<"$findings" || fail "lintian finds a program without a manual page"

if dpkg-query -W -f='${Status}' rumitaku 2>/dev/null | grep -q 'ok installed'; then
  fail "rumitaku is installed on this machine already, and the check would replace it;" \
    "remove it first: dpkg -r rumitaku"
fi
remove() { "${sudo[@]}" dpkg --purge rumitaku >/dev/null 2>&1 || true; rm -rf "$unpacked"; }
trap remove EXIT
# apt waits for the package database while another installation holds it.
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
  -o DPkg::Lock::Timeout=300 "$deb"

said=$(/usr/bin/rumitaku-cli --version)
grep -qF "$version" <<<"$said" || fail "rumitaku-cli --version says: $said"
type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' /usr/share/mime/packages/rumitaku.xml)
[ -n "$type" ] || fail "the installed MIME XML declares no type"
grep -q "^[0-9]*:$type:\*\.snr$" /usr/share/mime/globs2 || fail "*.snr is not $type in the database"
described=/usr/share/mime/$type.xml
grep -q "^ *<comment>Yorumaki scenario file</comment>" "$described" ||
  fail "the database gives $type no English comment by default"
grep -q '<comment xml:lang="ja">ヨルマキシナリオファイル</comment>' "$described" ||
  fail "the database gives $type no Japanese comment"
grep -q "^$type=.*rumitaku.desktop" /usr/share/applications/mimeinfo.cache ||
  fail "the desktop's cache does not offer rumitaku for $type"

"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -o DPkg::Lock::Timeout=300 rumitaku
trap 'rm -rf "$unpacked"' EXIT
[ ! -e /usr/bin/rumitaku-cli ] || fail "removing the package left /usr/bin/rumitaku-cli"
! grep -q ":$type:" /usr/share/mime/globs2 || fail "removing the package left $type in the database"
echo "installed, ran rumitaku-cli --version ($said) and removed rumitaku $version"
