#!/usr/bin/env bash
# Builds the Debian package, checks the desktop metadata, and installs the
# package into a throwaway Debian root (debootstrap, no container) where both
# programs must run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}

# The install tree as the package lays it out: desktop entry, metainfo and
# icon share one id.
tree=$(mktemp -d /tmp/vertora-tree.XXXXXX)
DESTDIR="$tree" cmake --install "$build" --prefix /usr >/dev/null
desktop-file-validate "$tree/usr/share/applications/org.vertora.vertora.desktop"
appstreamcli validate --pedantic --no-net "$tree/usr/share/metainfo/org.vertora.vertora.metainfo.xml"
test -f "$tree/usr/share/icons/hicolor/scalable/apps/org.vertora.vertora.svg"
# The manual: its index and a page per form.
test -f "$tree/usr/share/doc/vertora/manual/index.html"
test -f "$tree/usr/share/doc/vertora/manual/ROA_3_2.html"
rm -rf "$tree"

(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/vertora_*.deb | head -n 1)
echo "package: $deb"
dpkg-deb --field "$deb" Package Version Depends

# The throwaway root takes its packages from the same archive as this machine.
mirror=$(cat /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null |
           awk '/^(URIs:|deb) / {print $2; exit}' || true)
[ -n "$mirror" ] || { echo "no Debian archive configured for apt"; exit 1; }
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
root=$(mktemp -d /tmp/vertora-root.XXXXXX)
cleanup() {
  for mount in proc dev/pts dev; do umount "$root/$mount" 2>/dev/null || true; done
  rm -rf "$root" "$root.log"
}
trap cleanup EXIT

command -v debootstrap >/dev/null || { echo "debootstrap is missing"; exit 1; }
log=$root.log
debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$log" 2>&1 || { tail -n 20 "$log"; exit 1; }
mount -t proc proc "$root/proc"
cp "$deb" "$root/tmp/vertora.deb"
chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq /tmp/vertora.deb >/dev/null

chroot "$root" vertora-calc --version
result=$(chroot "$root" vertora-calc --batch <<<'{"form": "ROA_3_2", "fields": {"1017": "-15", "1018": "300"}}')
echo "$result"
grep -q '"1020":"-5.00"' <<<"$result"
# The desktop program starts and links (it ends when its window closes; here
# it is stopped after a moment on the offscreen platform).
set +e
chroot "$root" env QT_QPA_PLATFORM=offscreen timeout 5 vertora
status=$?
set -e
[ "$status" -eq 124 ] || { echo "vertora exited with $status"; exit 1; }
test -f "$root/usr/share/applications/org.vertora.vertora.desktop"
test -f "$root/usr/share/icons/hicolor/48x48/apps/org.vertora.vertora.png"
test -f "$root/usr/share/doc/vertora/manual/TVM.html"
chroot "$root" vertora --version
echo "package installs and runs"
