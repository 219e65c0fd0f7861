# Sourced by the test scripts: runs the steps of a check and keeps the wall time of each, so
# that a slow step shows at once.
#   step NAME COMMAND...   runs COMMAND, says how long it took, and records it; a failure ends
#                          the script as before (errexit), with the step recorded as failed
#   steps_summary          prints the recorded steps and their sum (test.sh does at its exit)
# The record is shared with scripts started from a step (VILMARA_STEP_TIMES).
if [ -z "${VILMARA_STEP_TIMES:-}" ]; then
  VILMARA_STEP_TIMES="$(mktemp)"
  export VILMARA_STEP_TIMES
fi
step_name=""
step_start=0

step_record() {
  local took=$((SECONDS - step_start))
  printf '%-18s %6d s%s\n' "$step_name" "$took" "${1:-}" >> "$VILMARA_STEP_TIMES"
  echo "== $step_name: $took s${1:-}"
  step_name=""
}

step() {
  step_name="$1"
  step_start=$SECONDS
  shift
  "$@"
  step_record
}

# A step the script did not finish (errexit) is recorded when the script ends.
step_unfinished() {
  local status=$?
  [ -n "$step_name" ] && step_record "  (failed)"
  return "$status"
}
trap step_unfinished EXIT

steps_summary() {
  echo "== step times"
  cat "$VILMARA_STEP_TIMES"
  # The seconds are the field before the "s" (a step's name may have spaces).
  awk '{for (i = 2; i <= NF; i++) if ($i == "s") { sum += $(i - 1); break }} END {printf "%-18s %6d s\n", "all", sum}' \
    "$VILMARA_STEP_TIMES"
}
