# Installs the Debian packages the build and the tests need, when any is missing.
# Sourced by scripts/run, scripts/test and scripts/bench.

TONVELO_PACKAGES=(
  cmake ninja-build g++ clang
  g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
  wine64 xvfb xauth xdotool imagemagick librsvg2-bin
  nlohmann-json3-dev googletest
  locales fonts-open-sans
)

ensure_packages() {
  local missing=()
  local p
  for p in "${TONVELO_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}
