# Building a preset and running its tests with counts. Sourced by scripts/test and
# scripts/sanitize; callers set TONVELO_LOGS and read TONVELO_PASSED / TONVELO_FAILED.

TONVELO_PASSED=${TONVELO_PASSED:-0}
TONVELO_FAILED=${TONVELO_FAILED:-0}
TONVELO_STATUS=${TONVELO_STATUS:-0}

suite_build() {
  local preset=$1
  echo "== $preset: configure and build"
  local log="$TONVELO_LOGS/$preset-configure.log"
  cmake --preset "$preset" >"$log" 2>&1 || { tail -n 40 "$log"; fail "$preset: configure failed (log: $log)"; }
  log="$TONVELO_LOGS/$preset-build.log"
  cmake --build --preset "$preset" -j"$(nproc)" >"$log" 2>&1 || {
    # A failure without an "error" line (a killed compiler, a full disk) still shows its end.
    grep -E 'error|Error' -A5 "$log" | head -n 120 || tail -n 30 "$log"
    fail "$preset: build failed (log: $log)"
  }
}

# Runs one configuration's tests; counts test cases from the test programs' own summaries.
suite_run() {
  local name=$1 dir=$2
  local log="$TONVELO_LOGS/$name.log"
  echo "== $name: running tests"
  local rc=0
  ctest --test-dir "$dir" --output-on-failure -V >"$log" 2>&1 || rc=$?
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
    grep -E '\[  FAILED  \]|Failure|error:|ERROR: |WARNING: ThreadSanitizer|runtime error' "$log" | head -n 80 || true
    grep -A20 -E 'The following tests FAILED' "$log" || true
  fi
  return 0
}
