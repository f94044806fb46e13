# Running a preset's tests with counts. Sourced by scripts/test and scripts/sanitize, which build
# with scripts/lib/build.sh; callers set TONVELO_LOGS and read TONVELO_PASSED / TONVELO_FAILED.
# With TONVELO_UNDER_LOAD=1 every test run has stress-ng keeping each core busy beside it; the
# caller stops a load left running (suite_load_stop) in its exit handler.

TONVELO_PASSED=${TONVELO_PASSED:-0}
TONVELO_FAILED=${TONVELO_FAILED:-0}
TONVELO_STATUS=${TONVELO_STATUS:-0}

# One CPU-bound stress-ng worker per core, at the tests' own priority: the busy machine the tests
# have to hold on (a shared CI runner, a developer building beside them).
suite_load_start() {
  [ -n "${TONVELO_UNDER_LOAD:-}" ] || return 0
  command -v stress-ng >/dev/null || fail "stress-ng not found (package stress-ng)"
  stress-ng --cpu "$(nproc)" --quiet >"$TONVELO_LOGS/stress-ng.log" 2>&1 &
  TONVELO_LOAD_PID=$!
}

suite_load_stop() {
  [ -n "${TONVELO_LOAD_PID:-}" ] || return 0
  # stress-ng ends its workers when it is interrupted.
  kill -INT "$TONVELO_LOAD_PID" >/dev/null 2>&1 || true
  wait "$TONVELO_LOAD_PID" 2>/dev/null || true
  TONVELO_LOAD_PID=""
}

# The lines of a ctest -V log that say what failed: the failed cases, each failed assertion with
# the few lines after it (expected and actual values), and ctest's list of failed programs.
suite_failure_excerpt() {
  { grep -E '^[0-9]+: ' "$1" || true; } |
    grep -E -A3 '\[  FAILED  \]|Failure$|error:|ERROR: |WARNING: ThreadSanitizer|runtime error' |
    grep -v -E '^[0-9]+: \[       OK \]|^--$' | head -n 80 || true
  grep -A20 -E 'The following tests FAILED' "$1" || true
  # A program that crashed or hung has no failed case: the end of its output says where it was.
  local number
  for number in $(sed -nE '/The following tests FAILED/,$ s/^[[:space:]]+([0-9]+) - .*/\1/p' "$1"); do
    echo "-- the last lines of test $number:"
    { grep -E "^$number: " "$1" || true; } | tail -n 8
  done
}

# Runs one preset's tests (its CTest preset); counts test cases from the test programs' own
# summaries.
suite_run() {
  local name=$1
  local log="$TONVELO_LOGS/$name.log"
  echo "== $name: running tests${TONVELO_UNDER_LOAD:+ under load}"
  local rc=0
  suite_load_start
  ctest --preset "$name" -V >"$log" 2>&1 || rc=$?
  suite_load_stop
  local passed failed
  # Only the lines ctest -V marks with the test's number: --output-on-failure repeats a failed
  # program's output unmarked. grep finds nothing when no test failed; that is no error here.
  passed=$({ grep -oE '^[0-9]+: \[  PASSED  \] [0-9]+ test' "$log" || true; } | awk '{s+=$5} END {print s+0}')
  failed=$({ grep -oE '^[0-9]+: \[  FAILED  \] [0-9]+ test' "$log" || true; } | awk '{s+=$5} END {print s+0}')
  local summary
  summary=$(grep -E 'tests passed, [0-9]+ tests failed out of' "$log" | tail -n1 || true)
  [ -n "$summary" ] && echo "$summary"
  if [ "$passed" -eq 0 ] && [ "$failed" -eq 0 ] && [ -n "$summary" ]; then
    # Programs without test cases of their own (the fuzz targets): each ctest entry counts once.
    failed=$(sed -nE 's/.* ([0-9]+) tests failed out of.*/\1/p' <<<"$summary")
    passed=$(($(sed -nE 's/.*out of ([0-9]+).*/\1/p' <<<"$summary") - failed))
    echo "$name: $passed entries passed, $failed failed"
  else
    echo "$name: $passed passed, $failed failed"
  fi
  TONVELO_PASSED=$((TONVELO_PASSED + passed))
  TONVELO_FAILED=$((TONVELO_FAILED + failed))
  if [ "$rc" -ne 0 ]; then
    TONVELO_STATUS=1
    [ "$failed" -eq 0 ] && TONVELO_FAILED=$((TONVELO_FAILED + 1))
    echo "---- $name failures (full log: $log) ----"
    suite_failure_excerpt "$log" | tee -a "$TONVELO_LOGS/failures.txt"
  fi
  return 0
}
