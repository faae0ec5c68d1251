#!/usr/bin/env bash
# One stage of `make run` / `make test`: a short progress line, the command's
# whole output into a log file under build/, then the stage's last words (the
# summary lines that match SUMMARY, an extended regex) and how long it took.
# On failure the log's tail is shown and the command's status returned.
#   stage.sh "what" LOG SUMMARY -- command args...
set -uo pipefail
what="$1" log="$2" summary="$3"
shift 3
[ "${1:-}" = "--" ] && shift
mkdir -p "$(dirname "$log")"
printf '%s ... ' "$what"
start=$(date +%s)
"$@" >"$log" 2>&1
rc=$?
took=$(( $(date +%s) - start ))
if [ $rc -eq 0 ]; then
  echo "ok (${took} s)"
  if [ -n "$summary" ]; then
    grep -E -- "$summary" "$log" | tail -n 5 | sed 's/^/  /'
  fi
  exit 0
fi
echo "FAILED (${took} s, status $rc); the end of $log:"
tail -n 40 "$log" | sed 's/^/  /'
exit $rc
