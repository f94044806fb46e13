#!/bin/sh
# power_supply.sh battery|mains DIR COMMAND...: runs COMMAND (the test program under Wine) with a
# fake /sys/class/power_supply: mains offline and a discharging battery, or mains online and a
# full battery. Wine reads that folder inside each process, so it is bind-mounted in a private
# mount namespace that the test program and the product it starts share, and nothing outside
# sees it. That needs root: otherwise the program runs with TONVELO_E2E_POWER_SKIP saying why.
set -eu
mode=$1 dir=$2
shift 2
fake="$dir/$mode"
rm -rf "$fake"
mkdir -p "$fake/AC" "$fake/BAT0"
put() { printf '%s\n' "$2" >"$fake/$1"; }
put AC/type Mains
put BAT0/type Battery
put BAT0/scope System
put BAT0/present 1
put BAT0/charge_full 5000000
put BAT0/charge_full_design 5000000
put BAT0/voltage_now 12000000
if [ "$mode" = battery ]; then
  put AC/online 0
  put BAT0/status Discharging
  put BAT0/charge_now 2500000
  put BAT0/current_now 1500000
else
  put AC/online 1
  put BAT0/status Full
  put BAT0/charge_now 5000000
  put BAT0/current_now 0
fi

if [ "$(id -u)" -ne 0 ]; then
  TONVELO_E2E_POWER_SKIP="needs root to bind-mount a fake /sys/class/power_supply in a private mount namespace" \
    exec "$@"
fi
if ! unshare -m true 2>/dev/null; then
  TONVELO_E2E_POWER_SKIP="unshare -m failed: no private mount namespace here" exec "$@"
fi
export TONVELO_E2E_POWER="$mode"
exec unshare -m sh -c 'mount --bind "$0" /sys/class/power_supply && exec "$@"' "$fake" "$@"
