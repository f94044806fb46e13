#!/bin/sh
# Small and read-only file systems for the fault tests (fault_e2e), under one folder DIR:
#   DIR/small-temp          tmpfs of 8 MiB: a temporary folder that the disk test fills up
#   DIR/full-home/Desktop   tmpfs of 1 MiB: a desktop that the test fills up
#   DIR/ro-home/Desktop     read-only bind mount of DIR/ro-source: a desktop nobody can write
#                           to, whose content the test puts in through DIR/ro-source
# A mount that works leaves the marker DIR/status/<name>.mounted (name: small-temp,
# full-desktop, ro-desktop); one that fails leaves its reason in DIR/status/<name>.failed, and
# the rows that need it skip. Mounting needs root; as root on a Debian system, and in a chroot
# of one, it works. Always exits 0.
#   fault_mounts.sh mount DIR      (first takes off whatever an earlier run left mounted)
#   fault_mounts.sh unmount DIR
set -u
action=$1
dir=$2

unmount_all() {
  for m in ro-home/Desktop full-home/Desktop small-temp; do
    [ -d "$dir/$m" ] || continue
    # Stacked mounts of runs that never cleaned up come off one by one.
    while umount "$dir/$m" 2>/dev/null; do :; done
  done
  rm -rf "$dir/status"
}

read_only_bind() {
  mount --bind "$1" "$2" || return 1
  mount -o remount,bind,ro "$2" || { umount "$2"; return 1; }
}

# attempt NAME MOUNTPOINT COMMAND...
attempt() {
  name=$1
  mkdir -p "$2"
  shift 2
  if reason=$("$@" 2>&1); then
    : >"$dir/status/$name.mounted"
  else
    printf '%s: %s\n' "$*" "$reason" >"$dir/status/$name.failed"
  fi
}

unmount_all
if [ "$action" = mount ]; then
  mkdir -p "$dir/status" "$dir/ro-source"
  attempt small-temp "$dir/small-temp" mount -t tmpfs -o size=8m,mode=1777 tmpfs "$dir/small-temp"
  attempt full-desktop "$dir/full-home/Desktop" mount -t tmpfs -o size=1m,mode=1777 tmpfs "$dir/full-home/Desktop"
  attempt ro-desktop "$dir/ro-home/Desktop" read_only_bind "$dir/ro-source" "$dir/ro-home/Desktop"
fi
exit 0
