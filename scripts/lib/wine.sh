# The one Wine set-up of this project. scripts/run, scripts/test, scripts/bench,
# scripts/ctest-wine and tests/e2e/small_screen.sh make and start their prefixes here; the test
# programs' CMake environments add to WINEDLLOVERRIDES, and the tests' own registry helper
# (tests/support/registry_value.h) takes the pinned adapter's values from below.
# Sourced; it defines values and functions and sets no trap: every caller stops what it started
# (wine_stop, or wine_session_stop) in its own exit handler.
#
# The choices:
#   wine_start windowed        a private prefix with a virtual 1400 x 900 screen (Xvfb): the
#                              suite's tests and scripts/run without a display
#   wine_start headless        the same without any display (an unattended run)
#   wine_start on-display      the same on the caller's DISPLAY, where a person sees the window
#   wine_prefix_make DIR       a test prefix in DIR that stays after this script, booted
#                              without a display (each session brings its own screen)
#   wine_small_screen WxH L,T,R,B
#                              a virtual screen of that size whose work area is L,T,R,B
#   wine_pin_video_adapter     Wine's display adapter made an AMD Radeon RX 6800 with 16 GiB
#   wine_set_windows_version   the Windows version the prefix presents
#
# Facts this relies on: Debian installs wine64 off the PATH; Xvfb must run before the first
# Wine process; a persistent wineserver makes each later start cheap; a GUI process started
# after a long idle spell can stall on COM start-up, so wine_restart_server before GUI work.

# No Mono or Gecko installer prompts, no menu entries written into the user's desktop. A test
# that needs more overrides appends to these (ENVIRONMENT_MODIFICATION string_append).
WINE_BASE_DLL_OVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# The pinned adapter (HKCU\Software\Wine\Direct3D): an AMD Radeon RX 6800 (1002:73bf) with
# 16 GiB. WMI then reports it with the saturated 32-bit AdapterRAM 4293918720 and PNPDeviceID
# PCI\VEN_1002&DEV_73BF..., DXGI with its full 16 GiB. Without these values DXGI reports this
# machine's system memory as the default adapter's video memory. CMake reads these three lines.
WINE_PINNED_VIDEO_MEMORY_MB=16384
WINE_PINNED_PCI_VENDOR_ID=0x1002
WINE_PINNED_PCI_DEVICE_ID=0x73bf

# The suite's virtual screen.
WINE_WINDOWED_SCREEN=1400x900

# Finds wine64 and wineserver; called after ensure_packages, since a new machine has neither.
wine_locate() {
  WINE64=${WINE64:-/usr/lib/wine/wine64}
  WINESERVER=${WINESERVER:-/usr/lib/wine/wineserver}
  [ -x "$WINE64" ] || WINE64=$(command -v wine64 || command -v wine || true)
  [ -x "$WINESERVER" ] || WINESERVER=$(command -v wineserver || true)
  [ -n "$WINE64" ] && [ -x "$WINE64" ] || fail "wine64 not found (package wine64)"
  [ -n "$WINESERVER" ] && [ -x "$WINESERVER" ] || fail "wineserver not found (package wine64)"
}

# The environment of a prefix in DIR/prefix whose Wine user's home is DIR/home
# (%USERPROFILE%\Desktop links to DIR/home/Desktop when that exists at boot).
wine_prefix_environment() {
  local dir=$1
  export WINEPREFIX="$dir/prefix" WINEARCH=win64 WINEDEBUG=-all
  export WINEDLLOVERRIDES=$WINE_BASE_DLL_OVERRIDES
  export HOME="$dir/home"
}

# Boots the prefix of wine_prefix_environment (on the DISPLAY in force, or none) and substitutes
# Open Sans for Segoe UI, which Wine does not ship. Logs go to DIR.
wine_prefix_boot() {
  local dir=$1
  mkdir -p "$HOME/Desktop"
  "$WINE64" wineboot --init >"$dir/wineboot.log" 2>&1 ||
    { KEEP_WINEPREFIX=1; fail "wineboot --init failed (log: $dir/wineboot.log)"; }
  # reg's output goes to a file: services it starts would hold a pipe open for minutes.
  "$WINE64" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
    /v "Segoe UI" /t REG_SZ /d "Open Sans" /f >"$dir/reg-fonts.log" 2>&1 ||
    { KEEP_WINEPREFIX=1; fail "the font substitute could not be set (log: $dir/reg-fonts.log)"; }
}

# wine_xvfb_start WxH DIR [Xvfb options]: starts Xvfb with a screen of WxH and exports its
# DISPLAY; its process id goes to TONVELO_XVFB_PID, its log to DIR.
wine_xvfb_start() {
  local screen=$1 dir=$2
  shift 2
  command -v Xvfb >/dev/null || fail "Xvfb not found (package xvfb)"
  Xvfb -displayfd 1 -screen 0 "${screen}x24" -nolisten tcp "$@" >"$dir/display" 2>"$dir/xvfb.log" &
  TONVELO_XVFB_PID=$!
  # Up to a minute: a busy machine starts the server slowly.
  local i
  for i in $(seq 1 600); do [ -s "$dir/display" ] && break; sleep 0.1; done
  [ -s "$dir/display" ] || { KEEP_WINEPREFIX=1; fail "Xvfb did not start within 60 s (log: $dir/xvfb.log)"; }
  export DISPLAY=":$(head -n1 "$dir/display")"
}

wine_server_start() {
  "$WINESERVER" -w
  "$WINESERVER" -p
  "$WINE64" cmd /c exit >/dev/null 2>&1
}

# wine_start windowed|headless|on-display: a private prefix in a temporary folder, its server
# kept running. Stop it with wine_stop.
wine_start() {
  local choice=${1:-windowed} display=${DISPLAY:-}
  case $choice in windowed | headless | on-display) ;; *) fail "wine_start: unknown choice '$choice'" ;; esac
  wine_locate
  TONVELO_WINE_TMP=$(mktemp -d /tmp/tonvelo-wine.XXXXXX)
  wine_prefix_environment "$TONVELO_WINE_TMP"
  unset DISPLAY
  if [ "$choice" = windowed ]; then
    wine_xvfb_start "$WINE_WINDOWED_SCREEN" "$TONVELO_WINE_TMP"
  fi
  wine_prefix_boot "$TONVELO_WINE_TMP"
  if [ "$choice" = on-display ]; then
    # The boot ran headless; the server starts afresh for the caller's display.
    export DISPLAY=$display
    "$WINESERVER" -k >/dev/null 2>&1 || true
  fi
  wine_server_start
}

# Stops what wine_start started and removes its prefix (KEEP_WINEPREFIX=1 keeps it).
# Does nothing when no prefix was started, so that it can stand in every exit handler.
wine_stop() {
  [ -n "${TONVELO_WINE_TMP:-}" ] || return 0
  "$WINESERVER" -k >/dev/null 2>&1 || true
  [ -n "${TONVELO_XVFB_PID:-}" ] && kill "$TONVELO_XVFB_PID" >/dev/null 2>&1 || true
  TONVELO_XVFB_PID=""
  [ -n "${KEEP_WINEPREFIX:-}" ] || rm -rf "$TONVELO_WINE_TMP"
  TONVELO_WINE_TMP=""
}

wine_restart_server() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  wine_server_start
}

# wine_prefix_make DIR: a test prefix in DIR (made afresh), booted without a display, since
# Wine binds a session to the display it starts on and each session here brings its own
# screen. Its session has ended when this returns, so its registry is on disk.
wine_prefix_make() {
  local dir=$1
  wine_prefix_environment "$dir"
  "$WINESERVER" -k >/dev/null 2>&1 || true
  rm -rf "$dir"
  mkdir -p "$dir"
  (unset DISPLAY; wine_prefix_boot "$dir")
  "$WINESERVER" -w
}

# wine_small_screen WxH L,T,R,B DIR: a virtual screen of that size for the prefix of
# wine_prefix_environment, whose work area (what Wine takes for SPI_GETWORKAREA and
# GetMonitorInfo) is L,T,R,B: the root window's _NET_WORKAREA, as Xvfb has no taskbar. Exports
# DISPLAY. End it with wine_session_stop.
wine_small_screen() {
  local screen=$1 work=$2 dir=$3 left top right bottom
  command -v xprop >/dev/null || fail "xprop not found (package x11-utils)"
  IFS=, read -r left top right bottom <<<"$work"
  # A session of this prefix still running (an earlier run cut short) would keep its screen.
  wine_session_stop
  # -noreset: without it the server resets, and forgets the work area, when xprop disconnects.
  wine_xvfb_start "$screen" "$dir" -noreset
  xprop -root -format _NET_WORKAREA 32c -set _NET_WORKAREA "$left, $top, $((right - left)), $((bottom - top))"
}

# Ends the prefix's session and its screen, leaving the prefix itself in place.
wine_session_stop() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  [ -n "${TONVELO_XVFB_PID:-}" ] && kill "$TONVELO_XVFB_PID" >/dev/null 2>&1 || true
  [ -n "${TONVELO_XVFB_PID:-}" ] && wait "$TONVELO_XVFB_PID" 2>/dev/null || true
  TONVELO_XVFB_PID=""
}

# Installs the WMI-backed powershell.exe over the prefix's placeholder, so every search finds it.
wine_install_wmi_powershell() {
  local exe=$1
  local dir="$WINEPREFIX/drive_c/windows/system32/WindowsPowerShell/v1.0"
  mkdir -p "$dir"
  cp "$exe" "$dir/powershell.exe"
}

wine_pin_video_adapter() {
  local key='HKCU\Software\Wine\Direct3D' log="$TONVELO_WINE_TMP/reg-video.log"
  { "$WINE64" reg add "$key" /v VideoMemorySize /t REG_SZ /d "$WINE_PINNED_VIDEO_MEMORY_MB" /f &&
    "$WINE64" reg add "$key" /v VideoPciVendorID /t REG_DWORD /d "$WINE_PINNED_PCI_VENDOR_ID" /f &&
    "$WINE64" reg add "$key" /v VideoPciDeviceID /t REG_DWORD /d "$WINE_PINNED_PCI_DEVICE_ID" /f; } >"$log" 2>&1 ||
    fail "could not set Wine's video adapter values (log: $log)"
}

# Makes the prefix present the given Windows version (win7, win10, ...); Wine 8 presents
# Windows 7 by default.
wine_set_windows_version() {
  "$WINE64" winecfg -v "$1" >"$TONVELO_WINE_TMP/winecfg.log" 2>&1 ||
    fail "winecfg -v $1 failed (log: $TONVELO_WINE_TMP/winecfg.log)"
}
