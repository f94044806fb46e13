#!/usr/bin/env bash
# Runs an end-to-end test program under Wine on a virtual screen of a given size and work area.
#
# Wine binds a prefix's session (its wineserver and desktop process) to the display it started
# on and reads the monitors and their work areas once, when the session starts: a process on a
# second display joins the running session and still sees the first screen. So these tests have
# a prefix of their own, and every screen a session of its own in it:
#   small_screen.sh prefix DIR WINE64      makes the prefix in DIR (a CTest fixture, once)
#   small_screen.sh run DIR WINE64 WIDTHxHEIGHT LEFT,TOP,RIGHT,BOTTOM SHOTS PROGRAM [ARGS...]
#                                          starts Xvfb of that size with that work area, runs
#                                          PROGRAM there, and turns the screenshot it leaves into
#                                          SHOTS/small-screen-WIDTHxHEIGHT.png; with
#                                          TONVELO_LOG_PIXELS set (120, 144, 192) the session's
#                                          DPI is that, and the picture SHOTS/scale-PERCENT-WIDTHxHEIGHT.png
#   small_screen.sh remove DIR WINE64      ends the prefix's session and removes DIR
# Xvfb has no taskbar; the work area is the root window's _NET_WORKAREA, which Wine takes for
# SPI_GETWORKAREA and GetMonitorInfo. Everything started here is stopped on every way out.
set -Eeuo pipefail
here=$(cd "$(dirname "$0")" && pwd)
TONVELO_SCRIPT=tests/e2e/small_screen.sh
source "$here/../../scripts/lib/fail.sh"
source "$here/../../scripts/lib/wine.sh"
own_exit wine_session_stop

[ $# -ge 3 ] || fail "usage: small_screen.sh prefix|run|remove DIR WINE64 [...]"
mode=$1 dir=$2
WINE64=$3
shift 3
wine_locate
wine_prefix_environment "$dir"

case $mode in
prefix)
  # The monitors come from each session's own display; the prefix needs none.
  wine_prefix_make "$dir"
  ;;

run)
  [ $# -ge 4 ] || fail "usage: small_screen.sh run DIR WINE64 WIDTHxHEIGHT L,T,R,B SHOTS PROGRAM [ARGS...]"
  screen=$1 work=$2 shots=$3
  shift 3
  [[ $screen =~ ^[0-9]+x[0-9]+$ ]] || fail "screen size '$screen' is not WIDTHxHEIGHT"
  [[ $work =~ ^-?[0-9]+,-?[0-9]+,[0-9]+,[0-9]+$ ]] || fail "work area '$work' is not LEFT,TOP,RIGHT,BOTTOM"
  [ -d "$WINEPREFIX" ] || fail "no prefix in $dir (the fixture small_screen_prefix makes it)"
  IFS=, read -r left top right bottom <<<"$work"
  run_dir="$dir/$screen"
  rm -rf "$run_dir"
  mkdir -p "$run_dir" "$shots"
  wine_small_screen "$screen" "$work" "$run_dir"

  # The DPI every program of the session reads at its start (Wine's LogPixels); each run sets
  # its own, since the prefix is shared. Redirected to a file: reg's output must not go to a pipe.
  log_pixels=${TONVELO_LOG_PIXELS:-96}
  [[ $log_pixels =~ ^[0-9]+$ ]] || fail "TONVELO_LOG_PIXELS '$log_pixels' is not a number"
  "$WINE64" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$log_pixels" /f \
    >"$run_dir/reg.log" 2>&1 || fail "reg add LogPixels failed (log: $run_dir/reg.log)"
  shot_name="small-screen-$screen"
  [ "$log_pixels" != 96 ] && shot_name="scale-$((log_pixels * 100 / 96))-$screen"

  shot="$run_dir/screen.bmp"
  rc=0
  # Ends well within CTest's limit, so that the session is still stopped here on a hang.
  TONVELO_SCREEN=$screen TONVELO_WORK_AREA=$work TONVELO_SCREENSHOT=$shot TONVELO_LOG_PIXELS=$log_pixels \
    timeout --kill-after=10 480 "$WINE64" "$@" || rc=$?
  wine_session_stop
  if [ "$rc" -ne 0 ]; then
    # What a failed test keeps for a look lies in the prefix's temporary folder, and the prefix
    # goes when the fixture ends.
    kept="$dir-kept/$screen"
    rm -rf "$kept"
    mkdir -p "$kept"
    cp -r "$WINEPREFIX"/drive_c/users/*/Temp/tnp-e2e-* "$run_dir"/*.log "$kept"/ 2>/dev/null || true
    echo "small_screen.sh: $screen failed (status $rc); pictures and logs in $kept" >&2
  fi
  if [ -s "$shot" ]; then
    # The screen outside the work area (where a taskbar would be) in grey, so that the picture
    # shows the window keeping out of it.
    width=${screen%x*} height=${screen#*x}
    bands=()
    [ "$top" -gt 0 ] && bands+=(-draw "rectangle 0,0 $((width - 1)),$((top - 1))")
    [ "$bottom" -lt "$height" ] && bands+=(-draw "rectangle 0,$bottom $((width - 1)),$((height - 1))")
    [ "$left" -gt 0 ] && bands+=(-draw "rectangle 0,0 $((left - 1)),$((height - 1))")
    [ "$right" -lt "$width" ] && bands+=(-draw "rectangle $right,0 $((width - 1)),$((height - 1))")
    convert "$shot" -fill 'rgb(72,78,92)' "${bands[@]}" "$shots/$shot_name.png" ||
      fail "the screenshot could not be converted ($shot)"
  fi
  exit $rc
  ;;

remove)
  wine_session_stop
  rm -rf "$dir"
  ;;

*)
  fail "unknown mode '$mode' (prefix, run or remove)"
  ;;
esac
