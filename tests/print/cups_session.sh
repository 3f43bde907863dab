#!/usr/bin/env bash
# Runs a test program against a print queue of the PDF printer on a CUPS
# scheduler of its own, then removes the queue and stops the scheduler.
#
#   cups_session.sh PROGRAM [ARGS...]
#
# The scheduler listens on a socket in a scratch folder only, so a scheduler
# the machine runs already, its queues and its settings stay untouched, and
# two runs at once do not meet. PROGRAM finds the queue through the
# environment: CUPS_SERVER (the socket), TARILON_PRINT_QUEUE (the queue's
# name) and TARILON_PRINT_OUT (the folder the PDF printer writes into).
#
# Exit status: PROGRAM's; 77 (the test is skipped) when this machine cannot
# run the scheduler with the PDF printer; 1 when setting it up fails.
set -euo pipefail

readonly skip=77
readonly cups_pdf_backend=/usr/lib/cups/backend/cups-pdf
readonly cups_pdf_config_dir=/etc/cups

skip() {
  echo "SKIPPED: $*" >&2
  exit "$skip"
}

(($# >= 1)) || { echo "usage: $0 PROGRAM [ARGS...]" >&2; exit 2; }

for tool in cupsd lpadmin lpstat lpinfo; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/deps installs cups)"
done
[[ -e $cups_pdf_backend ]] || skip "the PDF printer is not installed (scripts/deps installs printer-driver-cups-pdf)"
# The PDF printer's backend runs only under a scheduler started as root
# (it writes its files as the job's owner).
[[ $(id -u) -eq 0 ]] || skip "starting a scheduler with the PDF printer needs root"

work=$(mktemp -d /tmp/tarilon-cups.XXXXXX)
# The filters run as the scheduler's user lp and must reach the spool inside.
chmod 755 "$work"
mkdir "$work/out" "$work/log" "$work/cups-pdf-spool"
queue="tarilon_test_$$"
queue_config="$cups_pdf_config_dir/cups-pdf-$queue.conf"
export CUPS_SERVER="$work/cups.sock"
cupsd_pid=

finish() {
  local status=$?
  if ((status != 0 && status != skip)); then
    echo "--- scheduler log (last lines)" >&2
    tail -n 40 "$work/log/error_log" >&2 2>/dev/null || true
    tail -n 20 "$work/log/cups-pdf-${queue}_log" >&2 2>/dev/null || true
  fi
  if [[ -n $cupsd_pid ]]; then
    lpadmin -x "$queue" >/dev/null 2>&1 || true
    kill "$cupsd_pid" 2>/dev/null || true
    wait "$cupsd_pid" 2>/dev/null || true
  fi
  rm -f "$queue_config"
  rm -rf "$work"
  exit "$status"
}
trap finish EXIT
trap 'exit 130' INT TERM

cat >"$work/cups-files.conf" <<EOF
ServerRoot $work
RequestRoot $work/spool
CacheDir $work/cache
StateDir $work/state
ServerKeychain $work/ssl
ServerBin /usr/lib/cups
DataDir /usr/share/cups
DocumentRoot /usr/share/cups/doc-root
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
Printcap $work/printcap
SystemGroup root
EOF

cat >"$work/cupsd.conf" <<EOF
Listen $work/cups.sock
LogLevel warn
Browsing Off
WebInterface No
DefaultAuthType None
# A job that fails ends at once instead of stopping the queue.
ErrorPolicy abort-job
PreserveJobFiles No
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF

# The PDF printer takes the settings of a queue named in its device address
# from cups-pdf-<name>.conf beside its own configuration.
cat >"$queue_config" <<EOF
Out $work/out
AnonDirName $work/out
Spool $work/cups-pdf-spool
Log $work/log
LogType 3
EOF

cupsd -t -c "$work/cupsd.conf" -s "$work/cups-files.conf" >"$work/log/config_check" 2>&1 ||
  skip "cupsd refuses its configuration: $(tail -n 3 "$work/log/config_check")"
cupsd -f -c "$work/cupsd.conf" -s "$work/cups-files.conf" </dev/null >"$work/log/cupsd.out" 2>&1 &
cupsd_pid=$!

for ((i = 0; i < 100; ++i)); do
  if lpstat -r 2>/dev/null | grep -qx "scheduler is running"; then
    break
  fi
  kill -0 "$cupsd_pid" 2>/dev/null || {
    cupsd_pid=
    skip "cupsd cannot run here: $(tail -n 3 "$work/log/cupsd.out" "$work/log/error_log" 2>/dev/null)"
  }
  sleep 0.1
done
lpstat -r | grep -qx "scheduler is running" || { echo "cupsd did not come up within 10 s" >&2; exit 1; }

model=$(lpinfo -m 2>/dev/null | awk '$1 ~ /CUPS-PDF_opt\.ppd$/ { print $1; exit }')
[[ -n $model ]] || { echo "the scheduler lists no driver of the PDF printer (lpinfo -m)" >&2; exit 1; }
# lpadmin warns that drivers are deprecated; the PDF printer has no other kind.
lpadmin -p "$queue" -v "cups-pdf:/$queue" -m "$model" -E 2> >(grep -v "deprecated" >&2)
lpstat -p "$queue" | grep -q "enabled" || { echo "queue $queue is not enabled" >&2; exit 1; }

export TARILON_PRINT_QUEUE="$queue"
export TARILON_PRINT_OUT="$work/out"
"$@"
