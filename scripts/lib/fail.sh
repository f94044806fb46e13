# Every failure of a script says, in one line, what failed and where its log is.
# Sourced first by every script; they run with `set -Eeuo pipefail` so the trap reaches
# functions too. fail MESSAGE ends the script with such a line on purpose.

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
trap 'tonvelo_on_error $? "${BASH_SOURCE[0]##*/}:$LINENO" "$BASH_COMMAND"' ERR
