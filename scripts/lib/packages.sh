# Installs the Debian packages the build and the tests need, when any is missing.
# Sourced by scripts/run, scripts/test, scripts/bench and the others, before any tool is
# looked for: on a new machine none of them exists yet.

TONVELO_PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-14-dev clang-format
  g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
  wine64 xvfb xauth xdotool x11-utils imagemagick librsvg2-bin python3-pefile xclip
  mesa-vulkan-drivers vkd3d-demos ca-certificates
  nlohmann-json3-dev googletest
  locales fonts-open-sans
  mount stress-ng
)

ensure_packages() {
  local missing=() p
  command -v dpkg-query >/dev/null || fail "dpkg-query not found: these scripts need Debian 12 (or a derivative)"
  for p in "${TONVELO_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "== installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || fail "missing packages (${missing[*]}) and no sudo to install them: run as root"
    sudo="sudo"
  fi
  local log
  log=$(mktemp /tmp/tonvelo-apt.XXXXXX)
  # One index update; a flaky mirror gets three tries for each step.
  local try
  for try in 1 2 3; do
    $sudo apt-get update -qq >"$log" 2>&1 && break
    [ "$try" = 3 ] && fail "apt-get update failed three times (log: $log)"
    sleep 5
  done
  for try in 1 2 3; do
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
      -o Acquire::Retries=3 "${missing[@]}" >>"$log" 2>&1 && break
    [ "$try" = 3 ] && fail "installing ${missing[*]} failed three times (log: $log)"
    sleep 5
  done
  rm -f "$log"
}
