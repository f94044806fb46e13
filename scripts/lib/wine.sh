# A private Wine prefix with its own virtual display, for tests and for running the product.
# Sourced; call wine_start (it registers a trap that stops everything on exit).
#
# Facts this relies on: Debian installs wine64 off the PATH; Xvfb must run before the first
# Wine process; a persistent wineserver makes each later start cheap; a GUI process started
# after a long idle spell can stall on COM start-up, so wine_restart_server before GUI work.

# Finds wine64 and wineserver; called after ensure_packages, since a new machine has neither.
wine_locate() {
  WINE64=${WINE64:-/usr/lib/wine/wine64}
  WINESERVER=${WINESERVER:-/usr/lib/wine/wineserver}
  [ -x "$WINE64" ] || WINE64=$(command -v wine64 || command -v wine || true)
  [ -x "$WINESERVER" ] || WINESERVER=$(command -v wineserver || true)
  [ -n "$WINE64" ] && [ -x "$WINE64" ] || fail "wine64 not found (package wine64)"
  [ -n "$WINESERVER" ] && [ -x "$WINESERVER" ] || fail "wineserver not found (package wine64)"
}

wine_stop() {
  [ -n "${WINEPREFIX:-}" ] && [ -n "${WINESERVER:-}" ] && "$WINESERVER" -k >/dev/null 2>&1 || true
  [ -n "${TONVELO_XVFB_PID:-}" ] && kill "$TONVELO_XVFB_PID" >/dev/null 2>&1 || true
  TONVELO_XVFB_PID=""
  if [ -n "${TONVELO_WINE_TMP:-}" ] && [ -z "${KEEP_WINEPREFIX:-}" ]; then
    rm -rf "$TONVELO_WINE_TMP"
  fi
}

# wine_start [with-display]  (default: with a virtual display)
wine_start() {
  wine_locate
  command -v Xvfb >/dev/null || fail "Xvfb not found (package xvfb)"
  TONVELO_WINE_TMP=$(mktemp -d /tmp/tonvelo-wine.XXXXXX)
  export WINEPREFIX="$TONVELO_WINE_TMP/prefix"
  export WINEARCH=win64 WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  # The Wine user's home; %USERPROFILE%\Desktop links to $HOME/Desktop when that exists at boot.
  export HOME="$TONVELO_WINE_TMP/home"
  mkdir -p "$HOME/Desktop"
  trap wine_stop EXIT
  if [ "${1:-with-display}" = with-display ]; then
    local fd_file="$TONVELO_WINE_TMP/display"
    Xvfb -displayfd 1 -screen 0 1400x900x24 -nolisten tcp >"$fd_file" 2>"$TONVELO_WINE_TMP/xvfb.log" &
    TONVELO_XVFB_PID=$!
    local i
    for i in $(seq 1 100); do [ -s "$fd_file" ] && break; sleep 0.05; done
    [ -s "$fd_file" ] || { KEEP_WINEPREFIX=1; fail "Xvfb did not start within 5 s (log: $TONVELO_WINE_TMP/xvfb.log)"; }
    export DISPLAY=":$(head -n1 "$fd_file")"
  else
    unset DISPLAY
  fi
  "$WINE64" wineboot --init >"$TONVELO_WINE_TMP/wineboot.log" 2>&1 ||
    { KEEP_WINEPREFIX=1; fail "wineboot --init failed (log: $TONVELO_WINE_TMP/wineboot.log)"; }
  "$WINESERVER" -w
  "$WINESERVER" -p
  # Open Sans stands in for Segoe UI, which Wine does not ship.
  "$WINE64" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
    /v "Segoe UI" /t REG_SZ /d "Open Sans" /f >/dev/null 2>&1
  "$WINE64" cmd /c exit >/dev/null 2>&1
}

wine_restart_server() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  "$WINESERVER" -w
  "$WINESERVER" -p
  "$WINE64" cmd /c exit >/dev/null 2>&1
}

# Installs the WMI-backed powershell.exe over the prefix's placeholder, so every search finds it.
wine_install_wmi_powershell() {
  local exe=$1
  local dir="$WINEPREFIX/drive_c/windows/system32/WindowsPowerShell/v1.0"
  mkdir -p "$dir"
  cp "$exe" "$dir/powershell.exe"
}

# Makes Wine's display adapter an AMD Radeon RX 6800 (1002:73bf) with 16 GiB of video memory.
# WMI then reports it with the saturated 32-bit AdapterRAM 4293918720 and PNPDeviceID
# PCI\VEN_1002&DEV_73BF..., DXGI with its full 16 GiB. Without these values DXGI reports this
# machine's system memory as the default adapter's video memory, so every live check pins them.
# (reg's output goes to a file: services it starts would hold a pipe open for minutes.)
wine_pin_video_adapter() {
  local key='HKCU\Software\Wine\Direct3D' log="$TONVELO_WINE_TMP/reg-video.log"
  { "$WINE64" reg add "$key" /v VideoMemorySize /t REG_SZ /d 16384 /f &&
    "$WINE64" reg add "$key" /v VideoPciVendorID /t REG_DWORD /d 0x1002 /f &&
    "$WINE64" reg add "$key" /v VideoPciDeviceID /t REG_DWORD /d 0x73bf /f; } >"$log" 2>&1 ||
    fail "could not set Wine's video adapter values (log: $log)"
}

# Makes the prefix present the given Windows version (win7, win10, ...); Wine 8 presents
# Windows 7 by default.
wine_set_windows_version() {
  "$WINE64" winecfg -v "$1" >"$TONVELO_WINE_TMP/winecfg.log" 2>&1 ||
    fail "winecfg -v $1 failed (log: $TONVELO_WINE_TMP/winecfg.log)"
}
