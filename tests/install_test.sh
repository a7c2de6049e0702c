#!/usr/bin/env bash
# install_test.sh BUILD_DIR [deb]: installs the build into a temporary DESTDIR and checks that
# every file a desktop expects is in place and well formed; with "deb", builds the Debian
# package with cpack instead and checks its name, its files and its declared dependencies.
set -uo pipefail
build=$(cd "$1" && pwd)
programs=(vorn idler curlicue fizz yoyo)
sizes=(16 22 24 32 48 64 128 256)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Width and height from a PNG file's header, as "WxH".
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }'
}

expected_files() {
  for p in "${programs[@]}"; do
    echo "usr/bin/$p"
    echo "usr/share/applications/$p.desktop"
    for s in "${sizes[@]}"; do echo "usr/share/icons/hicolor/${s}x${s}/apps/$p.png"; done
    echo "usr/share/man/man6/$p.6.gz"
  done | sort
}

check_tree() {  # $1: the staged root, with usr/ inside
  local root=$1
  diff <(expected_files) <(cd "$root" && find . -type f | sed 's|^\./||' | sort) >"$work/diff" ||
    fail "installed files differ from the expected list:$(echo; cat "$work/diff")"
  for p in "${programs[@]}"; do
    [ -x "$root/usr/bin/$p" ] || fail "$p is not executable"
    local entry=$root/usr/share/applications/$p.desktop
    for line in "Type=Application" "Exec=$p" "Icon=$p" "StartupWMClass=$p" "Terminal=false"; do
      grep -qx "$line" "$entry" || fail "$p.desktop lacks $line"
    done
    if command -v desktop-file-validate >/dev/null; then
      out=$(desktop-file-validate "$entry" 2>&1) && [ -z "$out" ] ||
        fail "$p.desktop does not validate: $out"
    fi
    for s in "${sizes[@]}"; do
      local icon=$root/usr/share/icons/hicolor/${s}x${s}/apps/$p.png
      [ -f "$icon" ] && [ "$(png_size "$icon")" = "${s}x${s}" ] ||
        fail "$p's ${s}x${s} icon is missing or of another size"
    done
    local page=$root/usr/share/man/man6/$p.6.gz
    zcat "$page" | grep -q "^\.TH ${p^^} 6 " || fail "$p.6 is not a section 6 page of $p"
    if command -v groff >/dev/null; then
      out=$(zcat "$page" | groff -man -Tutf8 -ww -z 2>&1)
      [ -z "$out" ] || fail "$p.6 has formatting warnings: $out"
    fi
  done
}

if [ "${2:-}" = deb ]; then
  (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log"; fail "cpack -G DEB failed"; }
  debs=("$work"/toys_*_"$(dpkg --print-architecture)".deb)
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single toys_<version>_<arch>.deb: $(ls "$work")"
  deb=${debs[0]}
  [ "$(dpkg-deb -f "$deb" Package)" = toys ] || fail "package name is not toys"
  depends=$(dpkg-deb -f "$deb" Depends)
  for lib in libfltk1.3 libpng16 libx11 libxext fonts-liberation; do
    grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
  done
  grep -q "libgl\|libopengl\|libegl" <<<"$depends" || fail "Depends lacks the GL libraries: $depends"
  mkdir "$work/root" && dpkg-deb -x "$deb" "$work/root" || fail "cannot unpack $deb"
  check_tree "$work/root"
else
  DESTDIR="$work/root" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "cmake --install failed"; }
  check_tree "$work/root"
fi

[ "$failures" -eq 0 ] && echo "all files in place" || exit 1
