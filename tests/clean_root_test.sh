#!/usr/bin/env bash
# clean_root_test.sh SOURCE_DIR: the package as Debian's builders and users meet it. Builds it
# with dpkg-buildpackage in a fresh minimal Debian 12 root (mmdebstrap's buildd variant) that
# holds only the Build-Depends, installed without Recommends; then installs the .deb into a
# second fresh root with `apt-get install --no-install-recommends` and runs every toy headless
# there. Needs root (or mmdebstrap's unshare mode) and a Debian mirror; takes long, so the test
# suite runs it only with TOYS_CLEAN_ROOT=1.
set -euo pipefail
if [ "${TOYS_CLEAN_ROOT:-0}" != 1 ]; then
  echo "skipped: set TOYS_CLEAN_ROOT=1 to build and run the package in fresh Debian roots"
  exit 77
fi
src=$(cd "$1" && pwd)
suite=${TOYS_CLEAN_ROOT_SUITE:-bookworm}
mode=$([ "$(id -u)" -eq 0 ] && echo root || echo unshare)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
start=$(date +%s)

# The Build-Depends as debian/control lists them; debhelper-compat is debhelper's.
deps=$(sed -n '/^Build-Depends:/,/^[A-Z]/p' "$src/debian/control" | sed 's/^Build-Depends://' |
  tr ',' '\n' | sed 's/([^)]*)//; s/^ *//; s/ *$//' | grep -v '^$\|^[A-Z#]' |
  sed 's/^debhelper-compat$/debhelper/' | paste -sd, -)
mkdir "$work/src" "$work/out"
tar -C "$src" --exclude='./build*' --exclude=./.git --exclude='./obj-*' --exclude=node_modules \
  -cf - . | tar -C "$work/src" -xf -

echo "building in a fresh $suite root with: $deps"
mmdebstrap --mode="$mode" --variant=buildd --aptopt='APT::Install-Recommends "false"' \
  --include="$deps" \
  --customize-hook='mkdir "$1/build"' \
  --customize-hook='copy-in "'"$work"'/src" /build' \
  --customize-hook='chroot "$1" sh -c "cd /build/src && dpkg-buildpackage -b -us -uc" >"'"$work"'/build.log" 2>&1' \
  --customize-hook='sync-out /build "'"$work"'/out"' \
  "$suite" /dev/null >"$work/mmdebstrap-build.log" 2>&1 ||
  { tail -n 40 "$work/build.log" "$work/mmdebstrap-build.log" 2>/dev/null; echo "FAIL: the build"; exit 1; }
deb=$(ls "$work"/out/toys_*.deb)
built=$(date +%s)
echo "built $(basename "$deb") in $((built - start)) s"

# A user's machine: a minimal root, the package installed with its Depends alone.
mmdebstrap --mode="$mode" --variant=apt --aptopt='APT::Install-Recommends "false"' \
  --customize-hook='copy-in "'"$deb"'" /tmp' \
  --customize-hook='chroot "$1" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends /tmp/'"$(basename "$deb")" \
  --customize-hook='chroot "$1" sh -c "for c in vorn idler curlicue fizz yoyo-toy; do /usr/games/\$c --headless --frames 30 --size 160x120 --png /tmp/\$c.png || exit 1; done"' \
  --customize-hook='chroot "$1" sh -c "for c in vorn idler curlicue fizz yoyo-toy; do test -s /tmp/\$c.png || exit 1; done"' \
  "$suite" /dev/null >"$work/mmdebstrap-run.log" 2>&1 ||
  { tail -n 40 "$work/mmdebstrap-run.log"; echo "FAIL: installing or running in a fresh root"; exit 1; }
echo "installed without Recommends and ran all five headless in $(($(date +%s) - built)) s"
