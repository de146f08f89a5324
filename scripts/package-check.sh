#!/bin/sh
# Builds the Debian package, checks its files, the desktop entry, the metainfo and the package
# with lintian, installs it and starts the installed program offscreen on the sample log.
set -e
cd "$(dirname "$0")/.."
need=""
for p in desktop-file-utils appstream dpkg-dev file lintian man-db libglib2.0-bin; do
  dpkg -s "$p" >/dev/null 2>&1 || need="$need $p"
done
if [ -n "$need" ]; then
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $need
fi

desktop-file-validate data/bexTU.desktop
appstreamcli validate --no-net data/org.bextu.bexTU.metainfo.xml

cmake -S . -B build-pkg -DCMAKE_BUILD_TYPE=Release -DBEXTU_TESTS=OFF >/dev/null
cmake --build build-pkg -j"${BEXTU_JOBS:-$(nproc)}"
rm -f build-pkg/bextu_*.deb
(cd build-pkg && cpack -G DEB >/dev/null)
deb=$(ls build-pkg/bextu_*.deb)
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' > build-pkg/files.txt
for f in /usr/bin/bextu /usr/share/bexTU/bexTU.Hlp /usr/share/applications/bexTU.desktop \
         /usr/share/metainfo/org.bextu.bexTU.metainfo.xml \
         /usr/share/icons/hicolor/scalable/apps/bextu.svg \
         /usr/share/icons/hicolor/48x48/apps/bextu.png /usr/share/man/man1/bextu.1.gz \
         /usr/share/doc/bextu/copyright /usr/share/doc/bextu/changelog.gz; do
  grep -qx "$f" build-pkg/files.txt || { echo "package lacks $f"; exit 1; }
done
dpkg-deb -I "$deb" | grep -q 'Depends:.*libqt6widgets6' || { echo "package names no Qt"; exit 1; }
dpkg-deb -f "$deb" Description | grep -q 'UTF-8' || { echo "package hides UTF-8 logs"; exit 1; }
# The manual page reads without a complaint, and lintian, with its infos and pedantic tags, has
# nothing to say (beside its notice that it runs as root).
LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -l -E UTF-8 data/bextu.1 2>&1 >/dev/null |
  (! grep .) || { echo "the manual page has faults"; exit 1; }
# The built-in net's separator is "From " with its blank.
LC_ALL=C.UTF-8 MANWIDTH=80 man -l -E UTF-8 data/bextu.1 2>/dev/null | grep -q '"From "' ||
  { echo "the manual page loses the separator's blank"; exit 1; }
lintian -I -E --pedantic "$deb" >build-pkg/lintian.txt 2>&1
if grep -vx 'running with root privileges is not recommended!' build-pkg/lintian.txt; then
  echo "lintian has the findings above"
  exit 1
fi

DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "./$deb" >/dev/null
home=$(mktemp -d)
trap 'rm -rf "$home"; DEBIAN_FRONTEND=noninteractive apt-get remove -y bextu >/dev/null' EXIT
# A user without choices of their own is offered it for logs and mailboxes, and it becomes the
# program of no other text file.
mime() { HOME="$home" XDG_CONFIG_HOME= XDG_DATA_HOME= LC_ALL=C.UTF-8 gio mime "$1"; }
for type in text/x-log application/mbox; do
  mime "$type" | grep -q 'bexTU\.desktop' || { echo "not offered for $type"; exit 1; }
done
if mime text/plain | grep -q 'bexTU\.desktop'; then
  echo "offered for every plain text file"
  exit 1
fi
# The installed program pages the sample log into its page file in the cache folder, on disk,
# not in the runtime folder.
cp samples/unix-mail.log "$home/"
mkdir -m 0700 "$home/run"
HOME="$home" XDG_CONFIG_HOME= XDG_RUNTIME_DIR="$home/run" XDG_CACHE_HOME= QT_QPA_PLATFORM=offscreen \
  /usr/bin/bextu "$home/unix-mail.log" &
pid=$!
started=no
for i in $(seq 1 50); do
  if [ -f "$home/.cache/bexTU/bexTU.\$00" ]; then started=yes; break; fi
  sleep 0.2
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
[ "$started" = yes ] || { echo "the installed program did not page the sample log"; exit 1; }
echo "package: ok ($deb)"
