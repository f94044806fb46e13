# Configuring and building, the one way every script builds. Sourced after scripts/lib/fail.sh.

# build PRESET [DIR] [TARGET...]: configures DIR with the CMake preset PRESET (DIR empty or
# left out: the preset's own folder, build/PRESET) and builds the named targets there (none
# named: all of them). Each step's output goes to $TONVELO_LOGS/PRESET-configure.log and
# PRESET-build.log; a failed step shows its errors and ends the script (logged, in fail.sh).
build() {
  local preset=$1 dir=${2:-} where=""
  shift $(($# < 2 ? $# : 2))
  if [ -n "$dir" ]; then where=" in $dir"; else dir=build/$preset; fi
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  mkdir -p "$TONVELO_LOGS"
  echo "== $preset: configure and build${*:+ $*}$where"
  logged "$TONVELO_LOGS/$preset-configure.log" "$preset: configure" cmake --preset "$preset" -B "$dir"
  logged "$TONVELO_LOGS/$preset-build.log" "$preset: build" cmake --build "$dir" -j"$(nproc)" "${targets[@]}"
}
