# Running the product itself under Wine: on the caller's own display, or in a virtual one
# driven with xdotool. Sourced by scripts/run after scripts/lib/wine.sh.

# True when DISPLAY names an X server that answers.
display_usable() {
  [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1
}

# Waits until a visible window whose name matches the pattern exists; prints its id.
wait_for_x_window() {
  local pattern=$1 seconds=$2 id i
  for i in $(seq 1 $((seconds * 10))); do
    id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Clicks at client coordinates of an X window (without a window manager the X window is the
# client area).
click_in_window() {
  local id=$1 x=$2 y=$3
  xdotool mousemove --window "$id" "$x" "$y" click 1
}

# Width and height of an X window, as "W H".
window_size() {
  xdotool getwindowgeometry --shell "$1" | awk -F= '/^WIDTH/ {w=$2} /^HEIGHT/ {h=$2} END {print w, h}'
}

# Presses OK in a message box: Return, typed for real (XTEST) with the pointer over the box, since
# Wine ignores synthetic key events and, without a window manager, keyboard focus follows the
# pointer. Waits until the box is gone, up to a minute (a busy machine is slow to close it).
close_message_box() {
  local box=$1 i
  xdotool mousemove --window "$box" 10 10 key Return
  for i in $(seq 1 600); do
    xdotool getwindowname "$box" >/dev/null 2>&1 || return 0
    xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$box" || return 0
    sleep 0.1
  done
  echo "the message box did not close" >&2
  return 1
}

# The Windows path of a Unix path: Wine shows the Unix root as drive Z:.
windows_path() {
  local path=$1
  echo "Z:${path//\//\\}"
}
