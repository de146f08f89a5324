#!/bin/sh
# Prints through a real CUPS queue. A print server of its own (its own configuration, spool and
# socket in a temporary folder) gets a cups-pdf queue as its default printer; the skin's tests
# print a small log through the print dialog, the progress window and Qt Print Support; the PDF
# files that cups-pdf writes are read back with pdftotext -layout. The server is stopped at the end.
# Usage: sh scripts/print-e2e.sh [build folder]   (default build-test)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build-test}
tests="$build/tests/bextu_qt_tests"
[ -x "$tests" ] || { echo "print-e2e: build $tests first" >&2; exit 1; }

need=""
for p in cups printer-driver-cups-pdf poppler-utils; do
  dpkg -s "$p" >/dev/null 2>&1 || need="$need $p"
done
if [ -n "$need" ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "print-e2e: needs the Debian packages$need (apt-get install$need as root)" >&2
    exit 1
  fi
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $need
fi

work=$(mktemp -d /tmp/bextu-print-e2e.XXXXXX)
queue="bextu-e2e-$$"
# cups-pdf reads the settings of an instance from its fixed folder, by the instance's name.
pdfconf="/etc/cups/cups-pdf-$queue.conf"
server=""
stop() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -f "$pdfconf"
  rm -rf "$work"
}
trap stop EXIT
trap 'exit 1' INT TERM

# The server runs its filters as the user lp: it must reach the spool and its own temporary folder.
chmod 755 "$work"
mkdir -p "$work/conf/ppd" "$work/spool" "$work/tmp" "$work/cache" "$work/state" "$work/log" \
  "$work/out" "$work/home" "$work/logs"
chgrp lp "$work/spool" "$work/cache" "$work/state"
chmod 770 "$work/spool" "$work/cache" "$work/state"
chmod 1777 "$work/tmp" "$work/out"
socket="$work/cups.sock"
cat >"$work/conf/cupsd.conf" <<EOF
Listen $socket
LogLevel warn
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
EOF
cat >"$work/conf/cups-files.conf" <<EOF
ServerRoot $work/conf
RequestRoot $work/spool
TempDir $work/tmp
CacheDir $work/cache
StateDir $work/state
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
Printcap $work/printcap
EOF
cat >"$pdfconf" <<EOF
Out $work/out
AnonDirName $work/out
Log $work/log
Grp root
TitlePref 1
EOF

cupsd -f -c "$work/conf/cupsd.conf" -s "$work/conf/cups-files.conf" &
server=$!
export CUPS_SERVER="$socket" CUPS_SERVERROOT="$work/conf" HOME="$work/home"
unset PRINTER LPDEST
tries=0
until lpstat -r >/dev/null 2>&1; do
  tries=$((tries + 1))
  [ "$tries" -le 100 ] || { echo "print-e2e: the print server did not start" >&2; cat "$work/log/error_log" >&2 || true; exit 1; }
  sleep 0.1
done
# A server that has just begun to answer can still drop the first administrative connection
# ("Bad file descriptor"): such a call is tried again, a few times.
admin() {
  tries=0
  until lpadmin "$@"; do
    tries=$((tries + 1))
    [ "$tries" -le 20 ] || { echo "print-e2e: lpadmin $* failed" >&2; exit 1; }
    sleep 0.2
  done
}
admin -p "$queue" -E -v "cups-pdf:/$queue" -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
admin -d "$queue"
[ "$(lpstat -d)" = "system default destination: $queue" ] || { echo "print-e2e: no default queue" >&2; exit 1; }

# The log: four pages of four lines, Japanese text in CP932 as the nets write it.
log="$work/logs/mail.log"
for k in 1 2 3 4; do
  printf 'From %s\r\n件名: 印刷のテスト %s\r\n\r\n本文 %s の行\r\n' "$k" "$k" "$k"
done | iconv -f UTF-8 -t CP932 >"$log"

failures=0
fail() {
  echo "print-e2e: $*" >&2
  failures=$((failures + 1))
}

# Prints one job ("choice first last margin sheets") with the pages in $2 clipped and leaves the
# PDF that the queue wrote in $work/job.pdf.
print_job() {
  rm -f "$work"/out/*.pdf
  if ! BEXTU_PRINT_E2E_LOG="$log" BEXTU_PRINT_E2E_JOB="$1" BEXTU_PRINT_E2E_CLIPS="$2" \
    QT_QPA_PLATFORM=offscreen "$tests" --gtest_filter=PrintingTest.ThroughThePrintQueue \
    >"$work/test.log" 2>&1; then
    cat "$work/test.log" >&2
    fail "job '$1' did not print"
    return 1
  fi
  tries=0
  while [ -n "$(lpstat -o 2>/dev/null)" ] || [ -z "$(ls "$work"/out/*.pdf 2>/dev/null)" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 600 ]; then
      fail "job '$1': the queue wrote no PDF"
      cat "$work/log/error_log" >&2 || true
      return 1
    fi
    sleep 0.1
  done
  sleep 0.5
  mv "$(ls "$work"/out/*.pdf | head -n 1)" "$work/job.pdf"
}

# The printed lines of page $1 of the job's PDF, blank lines left out.
page_text() {
  pdftotext -layout -f "$1" -l "$1" "$work/job.pdf" - | tr -d '\f' | sed '/^[[:space:]]*$/d'
}

# What of a line survives every step of the queue: its ASCII letters and digits. The queue turns
# the PDF into PostScript and back, which may drop the text of a few Japanese glyphs (they stay on
# the sheet, as the pictures show); the Japanese lines are counted apart.
skeleton() {
  sed 's/[^A-Za-z0-9]//g'
}

pages() {
  pdfinfo "$work/job.pdf" | sed -n 's/^Pages: *//p'
}

# The lines of the log's pages $@ as they print, in the form of skeleton.
expected() {
  for k in "$@"; do
    printf 'From%s\n%s\n%s\n' "$k" "$k" "$k"
  done
}

# Sheet $1 of the job holds the log's pages $2... in order, their Japanese lines included.
check_sheet() {
  sheet=$1
  shift
  text=$(page_text "$sheet")
  [ "$(printf '%s\n' "$text" | skeleton)" = "$(expected "$@")" ] ||
    fail "sheet $sheet does not hold pages $*: $text"
  [ "$(printf '%s\n' "$text" | grep -c '印刷のテスト')" = "$#" ] ||
    fail "sheet $sheet lost its Japanese lines: $text"
}

# The left edge of every "From" on the job's sheets, and the width of one column (a quarter of
# the word), in points.
left_edges() {
  pdftotext -bbox "$work/job.pdf" - |
    sed -n 's/.*xMin="\([0-9.]*\)".*xMax="\([0-9.]*\)".*>From<.*/\1 \2/p'
}

# The queue runs the PDF through poppler's cairo renderer, whose PostScript keeps the text.
lpadmin -p "$queue" -o pdftops-renderer-default=pdftocairo

# A range, a new sheet per page, margin 1: pages 2 and 3, each on a sheet of its own.
if print_job "0 2 3 1 1" ""; then
  [ "$(pages)" = 2 ] || fail "range with a sheet per page: $(pages) sheets, not 2"
  check_sheet 1 2
  check_sheet 2 3
  left_edges >"$work/margin1"
fi

# The whole document without page breaks and with margin 9: one sheet, eight columns in.
if print_job "0 1 4 9 0" ""; then
  [ "$(pages)" = 1 ] || fail "range without page breaks: $(pages) sheets, not 1"
  check_sheet 1 1 2 3 4
  left_edges >"$work/margin9"
  columns=$(awk 'NR == FNR { left = $1; width = ($2 - $1) / 4; next }
                 { printf "%.1f\n", ($1 - left) / width }' "$work/margin1" "$work/margin9" | sort -u)
  [ "$columns" = "8.0" ] || fail "margin 9 puts the lines '$columns' columns in, not 8"
fi

# The clipped pages, a sheet each: pages 1 and 4, and no empty sheet after the last.
if print_job "2 1 1 1 1" "4,1"; then
  [ "$(pages)" = 2 ] || fail "clipped pages: $(pages) sheets, not 2"
  check_sheet 1 1
  check_sheet 2 4
fi

if [ "$failures" -ne 0 ]; then
  echo "print-e2e: $failures failures" >&2
  exit 1
fi
echo "print-e2e: ok"
