#!/usr/bin/env bash
# Fetches Mesa's lavapipe (software Vulkan) from Debian 12's bookworm-backports suite for the
# Direct3D 12 and DirectML tests under Wine. Debian 12's own lavapipe (Mesa 22.3) has no
# descriptor indexing, so Wine 8's vkd3d drops every descriptor table and DirectML returns wrong
# values with S_OK; the backported Mesa gives right values and runs on Debian 12's LLVM 15.
#
# usage: fetch_mesa_lavapipe.sh CACHE_DIR
#
# The package is downloaded and unpacked into CACHE_DIR/root, never installed: the system's
# APT configuration and its packages stay as they are. APT works from a private configuration
# under CACHE_DIR/apt whose one source is the machine's own Debian mirror (the one its APT
# sources name for bookworm) with the suite bookworm-backports, checked against Debian's archive
# keyring. Writes CACHE_DIR/lvp_icd.json, the package's own ICD file with library_path made
# absolute; a Vulkan loader finds the driver through VK_ICD_FILENAMES=CACHE_DIR/lvp_icd.json.
#
# Runs once: later runs find lvp_icd.json and download nothing. When anything fails (no network,
# no backports suite on the mirror, a time limit of 300 s) it writes the reason to
# CACHE_DIR/failure.txt and still exits 0: the rows that need the driver skip then.
set -Eeuo pipefail

PACKAGE=mesa-vulkan-drivers
SUITE=bookworm-backports
KEYRING=/usr/share/keyrings/debian-archive-keyring.gpg
TIME_LIMIT_S=300

[ $# -eq 1 ] || { echo "usage: fetch_mesa_lavapipe.sh CACHE_DIR" >&2; exit 2; }
mkdir -p "$1"
cache=$(cd "$1" && pwd)
icd=$cache/lvp_icd.json
failure=$cache/failure.txt
log=$cache/apt.log

if [ -f "$icd" ]; then
  echo "lavapipe already in $cache"
  exit 0
fi

give_up() {
  local reason="$PACKAGE from $SUITE: $1"
  printf '%s\n' "$reason" >"$failure"
  echo "lavapipe not fetched ($reason); the rows that need it skip"
  exit 0
}
# Anything unforeseen also only makes the rows skip, with the command that failed as the reason.
trap 'give_up "line $LINENO: \"$BASH_COMMAND\" failed (log: $log)"' ERR

for tool in apt-get dpkg-deb timeout; do
  command -v "$tool" >/dev/null || give_up "$tool not found: this needs Debian 12's apt and dpkg"
done
[ -r "$KEYRING" ] || give_up "$KEYRING not readable (package debian-archive-keyring)"
case $cache in *[\"\\\|\&]*) give_up "the folder $cache holds a character the ICD file cannot take" ;; esac

# The mirror the system already uses for bookworm's binary packages, as APT itself reads its
# sources (one-line and deb822 forms, disabled and deb-src entries left out), so no host name is
# written here. "update --print-uris" needs neither root nor the network nor downloaded lists (a
# fresh root has none, and "apt-get indextargets" then names nothing).
mirror=$(apt-get update --print-uris 2>/dev/null |
  sed -n "s|^'\(.*\)/dists/bookworm/[^']*/binary-[^/']*/Packages[^']*' .*|\1|p" | head -n1) || true
[ -n "$mirror" ] || give_up "the system's APT sources name no Debian mirror for bookworm"

# One time limit for both network steps: what the index update leaves to the download.
started=$SECONDS
remaining() {
  local left=$((TIME_LIMIT_S - (SECONDS - started)))
  echo $((left > 1 ? left : 1))
}

apt=$cache/apt
rm -rf "$apt" "$cache/root" "$cache/root.partial"
mkdir -p "$apt/sources.list.d" "$apt/preferences.d" "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/debs"
: >"$apt/status"
cat >"$apt/sources.list.d/backports.sources" <<EOF
Types: deb
URIs: $mirror
Suites: $SUITE
Components: main
Architectures: $(dpkg --print-architecture)
Targets: Packages
Signed-By: $KEYRING
EOF

# Every directory APT writes or reads packages from is ours; the system's apt.conf.d still
# applies, so a proxy configured there is used. An empty status file: nothing is installed as far
# as this configuration knows, and nothing here installs anything.
apt_options=(
  -o Dir::Etc::SourceList="$apt/sources.list"
  -o Dir::Etc::SourceParts="$apt/sources.list.d"
  -o Dir::Etc::Preferences="$apt/preferences"
  -o Dir::Etc::PreferencesParts="$apt/preferences.d"
  -o Dir::State="$apt"
  -o Dir::State::Lists="$apt/lists"
  -o Dir::State::status="$apt/status"
  -o Dir::Cache="$apt/cache"
  -o Acquire::Languages=none
  -o Acquire::Retries=3
  -o Acquire::http::Timeout=30
)
# As root APT downloads as the user _apt, who cannot write into a cache folder root made; the
# download is checked against the signed index all the same.
[ "$(id -u)" -ne 0 ] || apt_options+=(-o APT::Sandbox::User=root)

: >"$log"
# APT's first error, or the time limit when it said none.
apt_failure() {
  grep -m1 '^E: ' "$log" | cut -c4- || echo "no answer within $TIME_LIMIT_S s"
}
timeout "$(remaining)" apt-get "${apt_options[@]}" -q --error-on=any update >>"$log" 2>&1 ||
  give_up "apt-get update from $mirror: $(apt_failure) (log: $log)"
(cd "$apt/debs" && timeout "$(remaining)" apt-get "${apt_options[@]}" -q download "$PACKAGE/$SUITE") >>"$log" 2>&1 ||
  give_up "apt-get download: $(apt_failure) (log: $log)"

deb=$(find "$apt/debs" -name "${PACKAGE}_*.deb" | head -n1)
[ -n "$deb" ] || give_up "apt-get download left no ${PACKAGE}_*.deb (log: $log)"
dpkg-deb -x "$deb" "$cache/root.partial" || give_up "dpkg-deb -x $deb failed"
mv "$cache/root.partial" "$cache/root"

library=$(find "$cache/root" -name libvulkan_lvp.so -type f | head -n1)
# Mesa 25 names it lvp_icd.json, older releases lvp_icd.<machine>.json.
package_icd=$(find "$cache/root" -path '*/vulkan/icd.d/*' \( -name lvp_icd.json -o -name "lvp_icd.$(uname -m).json" \) | head -n1)
[ -n "$library" ] || give_up "$(basename "$deb") holds no libvulkan_lvp.so"
[ -n "$package_icd" ] || give_up "$(basename "$deb") holds no lvp_icd.json"
grep -q '"library_path"' "$package_icd" || give_up "$package_icd names no library_path"

# The backported package asks for newer libdrm packages than Debian 12 has, for its hardware
# drivers; lavapipe itself links against Debian 12's libraries as they are (LLVM 15, libdrm,
# xcb, wayland, all brought by Debian's own mesa-vulkan-drivers). Should a later upload need one
# Debian 12 lacks, the rows skip with its name rather than fail on a driver that cannot load.
missing=$(ldd -r "$library" 2>&1 |
  awk '/not found|undefined symbol/ && n++ < 3 { $1 = $1; out = out (out ? ", " : "") $0 } END { print out }') || true
[ -z "$missing" ] || give_up "libvulkan_lvp.so cannot load on this system: $missing"

# The package's own ICD file keeps its api_version; only the library moves to where it was unpacked.
sed -E 's|("library_path"[[:space:]]*:[[:space:]]*")[^"]*"|\1'"$library"'"|' "$package_icd" >"$icd.partial"
mv "$icd.partial" "$icd"
rm -f "$failure"
echo "$(basename "$deb") ($(($(stat -c %s "$deb") / 1024)) KiB, $((SECONDS - started)) s) from $mirror unpacked: VK_ICD_FILENAMES=$icd"
