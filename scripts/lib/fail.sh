# Every failure of a script says, in one line, what failed and where its log is.
# Sourced first by every script; it defines functions and sets no trap. Each script calls
# own_exit once, at its top: the scripts run with `set -Eeuo pipefail`, so the ERR trap set
# there reaches functions too. fail MESSAGE ends the script with such a line on purpose.

TONVELO_SCRIPT=${TONVELO_SCRIPT:-scripts/${0##*/}}

fail() {
  echo "$TONVELO_SCRIPT: $*" >&2
  exit 1
}

# A command that failed without its own explanation. Subshells stay quiet so that the line
# is printed once, by the script itself.
tonvelo_on_error() {
  local rc=$1 where=$2 command=$3
  [ "$BASH_SUBSHELL" -eq 0 ] || return 0
  echo "$TONVELO_SCRIPT: failed with status $rc at $where: $command${TONVELO_LOGS:+ (logs in $TONVELO_LOGS)}" >&2
}

# own_exit [CLEANUP]: the calling script's traps, set once: a failed command is reported as
# above, and CLEANUP (the script's own function) runs on every way out.
own_exit() {
  trap 'tonvelo_on_error $? "${BASH_SOURCE[0]##*/}:$LINENO" "$BASH_COMMAND"' ERR
  if [ $# -gt 0 ]; then trap "$1" EXIT; fi
}

# logged LOG WHAT COMMAND...: runs a configure or build step with its output in LOG. On failure
# shows the error lines, or the log's end when there is none (a killed compiler, a full disk),
# and ends the script saying what failed and where the log is.
logged() {
  local log=$1 what=$2
  shift 2
  "$@" >"$log" 2>&1 && return 0
  grep -E 'error|Error' -A5 "$log" | head -n 120 || tail -n 30 "$log"
  fail "$what failed (log: $log)"
}
