#!/usr/bin/env bash
# install_test.sh SOURCE_DIR BUILD_DIR [deb]: installs the build into a temporary DESTDIR and
# checks that every file a desktop, a software centre and xscreensaver expect is in place and
# well formed. With "deb", builds the Debian package from a copy of the sources the Debian way
# instead, checks its name, files, links and dependencies, runs lintian on it, and leaves it in
# BUILD_DIR/debian-package/ for installing with apt. With "reproducible", builds it again in
# another path and compares the two byte for byte.
set -uo pipefail
src=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
programs=(vorn idler curlicue fizz yoyo)
# The command a user types: yoyo's is yoyo-toy, as Debian's yoyo package has /usr/bin/yoyo.
command_of() {
  [ "$1" = yoyo ] && echo yoyo-toy || echo "$1"
}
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

# A program's AppStream id, as packaging/CMakeLists.txt makes it.
appid() {
  echo "$(sed -n 's/^set(TOYS_APPID_PREFIX \([^ ]*\) .*/\1/p' "$src/packaging/CMakeLists.txt")$1"
}

expected_files() {  # $1: the manual pages' ending, .6 or .6.gz
  for p in "${programs[@]}"; do
    echo "usr/games/$(command_of "$p")"
    echo "usr/share/applications/$p.desktop"
    echo "usr/share/applications/screensavers/$p.desktop"
    for s in "${sizes[@]}"; do echo "usr/share/icons/hicolor/${s}x${s}/apps/$p.png"; done
    echo "usr/share/man/man6/$(command_of "$p")$1"
    echo "usr/share/xscreensaver/config/$p.xml"
    echo "usr/share/metainfo/$(appid "$p").metainfo.xml"
  done
  [ "$1" = .6.gz ] && printf '%s\n' usr/share/doc/toys/copyright usr/share/doc/toys/changelog.gz \
    usr/share/lintian/overrides/toys
}

check_tree() {  # $1: the staged root, with usr/ inside; $2: the manual pages' ending
  local root=$1
  diff <(expected_files "$2" | sort) <(cd "$root" && find . -type f | sed 's|^\./||' | sort) \
    >"$work/diff" || fail "installed files differ from the expected list:$(echo; cat "$work/diff")"
  for p in "${programs[@]}"; do
    local cmd
    cmd=$(command_of "$p")
    [ -x "$root/usr/games/$cmd" ] || fail "$cmd is not executable"
    local entry=$root/usr/share/applications/$p.desktop
    for line in "Type=Application" "Exec=/usr/games/$cmd" "TryExec=/usr/games/$cmd" "Icon=$p" \
      "StartupWMClass=$p" "Terminal=false"; do
      grep -qx "$line" "$entry" || fail "$p.desktop lacks $line"
    done
    if command -v desktop-file-validate >/dev/null; then
      out=$(desktop-file-validate "$entry" 2>&1) && [ -z "$out" ] ||
        fail "$p.desktop does not validate: $out"
    fi
    # The MATE and Xfce screensavers' entry: the installed command with -root, which then draws
    # into the window XSCREENSAVER_WINDOW names (run below).
    local saver=$root/usr/share/applications/screensavers/$p.desktop
    for line in "Type=Application" "Exec=/usr/games/$cmd -root" "TryExec=/usr/games/$cmd" \
      "Categories=Screensaver;"; do
      grep -qx "$line" "$saver" || fail "screensavers/$p.desktop lacks $line"
    done
    if command -v desktop-file-validate >/dev/null; then
      out=$(desktop-file-validate --no-hints "$saver" 2>&1) && [ -z "$out" ] ||
        fail "screensavers/$p.desktop does not validate: $out"
    fi
    for s in "${sizes[@]}"; do
      local icon=$root/usr/share/icons/hicolor/${s}x${s}/apps/$p.png
      [ -f "$icon" ] && [ "$(png_size "$icon")" = "${s}x${s}" ] ||
        fail "$p's ${s}x${s} icon is missing or of another size"
    done
    local page=$root/usr/share/man/man6/$cmd$2
    grep -q "^\.TH ${cmd^^} 6 " <<<"$(zcat -f "$page" | sed 's/\\-/-/g')" ||
      fail "$cmd.6 is not a section 6 page of $cmd"
    if command -v groff >/dev/null; then
      out=$(zcat -f "$page" | groff -mandoc -Tutf8 -ww -z 2>&1)
      [ -z "$out" ] || fail "$p.6 has formatting warnings: $out"
    fi
    local info=$root/usr/share/metainfo/$(appid "$p").metainfo.xml
    grep -q "<id>$(appid "$p")</id>" "$info" || fail "$p's metainfo does not carry its file's id"
    grep -q "<binary>$cmd</binary>" "$info" || fail "$p's metainfo does not name $cmd"
    grep -q "<launchable type=\"desktop-id\">$p.desktop</launchable>" "$info" ||
      fail "$p's metainfo does not launch $p.desktop"
    # Nothing a software centre could never load: no address in a reserved, unresolvable domain.
    ! grep -q '\.invalid\b' "$info" || fail "$p's metainfo names a .invalid address"
    # Not even a pedantic note (a made-up reverse DNS id gives cid-maybe-not-rdns).
    if command -v appstreamcli >/dev/null; then
      out=$(appstreamcli validate --pedantic --no-net "$info" 2>&1)
      [ $? -eq 0 ] && ! grep -q '^[EWIP]: ' <<<"$out" || fail "$p's metainfo does not validate: $out"
    else
      fail "appstreamcli is not installed"
    fi
    grep -q "<screensaver name=\"$p\"" "$root/usr/share/xscreensaver/config/$p.xml" ||
      fail "$p.xml is not xscreensaver's file for $p"
  done
  python3 "$src/tests/screensaver_entry_test.py" "$root" \
    "$root"/usr/share/applications/screensavers/*.desktop ||
    fail "a screensaver entry's command does not run as the screensaver hosts run it"
}

# Builds the package the Debian way from a copy of the sources, without build trees, in $1/src:
# dpkg-buildpackage writes the .deb into $1.
build_deb() {
  mkdir -p "$1/src"
  tar -C "$src" --exclude='./build*' --exclude=./.git --exclude='./obj-*' --exclude=node_modules \
    -cf - . |
    tar -C "$1/src" -xf -
  (cd "$1/src" && DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage -b -us -uc \
    >"$1/build.log" 2>&1) || { tail -n 60 "$1/build.log"; fail "dpkg-buildpackage failed"; }
}

if [ "${3:-}" = reproducible ]; then
  # A second build in another path, later, gives the very same bytes as the package that the
  # debian_package test left in BUILD_DIR/debian-package/ (as reproducible-builds checks).
  first=("$build"/debian-package/toys_*.deb)
  [ -f "${first[0]}" ] || { echo "FAIL: no package from debian_package to compare with"; exit 1; }
  build_deb "$work/another/path"
  second=("$work"/another/path/toys_*_"$(dpkg --print-architecture)".deb)
  if ! cmp "${first[0]}" "${second[0]}"; then
    mkdir "$work/a" "$work/b"
    dpkg-deb -R "${first[0]}" "$work/a" && dpkg-deb -R "${second[0]}" "$work/b"
    diff -r "$work/a" "$work/b" | head -n 20
    fail "a second build in another path differs from the first"
  fi
  [ "$failures" -eq 0 ] && echo "the second build is byte for byte the first" || exit 1
  exit 0
fi

if [ "${2:-}" = deb ] || [ "${3:-}" = deb ]; then
  build_deb "$work"
  debs=("$work"/toys_*_"$(dpkg --print-architecture)".deb)
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single toys_<version>_<arch>.deb: $(ls "$work")"
  deb=${debs[0]}
  [ "$(dpkg-deb -f "$deb" Package)" = toys ] || fail "package name is not toys"
  [ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is not games"
  [ "$(dpkg-deb -f "$deb" Maintainer)" = "Toys <toys@users.noreply.invalid>" ] ||
    fail "maintainer: $(dpkg-deb -f "$deb" Maintainer)"
  depends=$(dpkg-deb -f "$deb" Depends)
  for lib in libfltk1.3 libpng16 libx11 libxext fonts-liberation libgl1-mesa-dri libegl-mesa0; do
    grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
  done
  grep -q "libgl\|libopengl\|libegl" <<<"$depends" || fail "Depends lacks the GL libraries: $depends"
  mkdir "$work/root" && dpkg-deb -x "$deb" "$work/root" || fail "cannot unpack $deb"
  check_tree "$work/root" .6.gz
  for p in "${programs[@]}"; do
    [ "$(readlink "$work/root/usr/libexec/xscreensaver/$p")" = "../../games/$(command_of "$p")" ] ||
      fail "/usr/libexec/xscreensaver/$p does not lead to /usr/games/$(command_of "$p")"
  done
  # Hardened and stripped, as dpkg-buildflags and dh_strip make them.
  for p in "${programs[@]}"; do
    exe=$work/root/usr/games/$(command_of "$p")
    file -b "$exe" | grep -q "pie executable.*stripped" && ! file -b "$exe" | grep -q "not stripped" ||
      fail "$p is not a stripped position-independent executable: $(file -b "$exe")"
  done
  # The build runs its programs only when it may: not with nocheck, not when cross-building.
  # The recipe is read whole before it is searched: grep -q leaving early would make make's
  # write fail, and the pipeline with it.
  tests_run() {
    local recipe
    recipe=$(cd "$src" && env "$@" make -s -n -f debian/rules override_dh_auto_test 2>/dev/null)
    grep -q -- --version <<<"$recipe"
  }
  tests_run DEB_BUILD_OPTIONS= || fail "debian/rules runs no program in a native build"
  ! tests_run DEB_BUILD_OPTIONS=nocheck || fail "debian/rules runs the programs with nocheck"
  ! tests_run DEB_BUILD_OPTIONS= DEB_HOST_GNU_TYPE=aarch64-linux-gnu ||
    fail "debian/rules runs the host's programs in a cross build"
  # The icons are drawn by the build machine's tool: a cross build never runs the target's.
  out=$(cmake -G "Unix Makefiles" -S "$src" -B "$work/cross" -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR=aarch64 \
    -DCMAKE_CROSSCOMPILING=ON -DTOYS_WRITE_ICONS=/bin/true 2>&1) ||
    fail "a cross configure with the build machine's icon writer fails: $out"
  grep -q '/bin/true' "$work/cross/packaging/CMakeFiles/desktop_files.dir/build.make" 2>/dev/null ||
    fail "a cross build does not draw the icons with TOYS_WRITE_ICONS"
  ! cmake -G "Unix Makefiles" -S "$src" -B "$work/cross2" -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR=aarch64 \
    -DCMAKE_CROSSCOMPILING=ON >/dev/null 2>&1 ||
    fail "a cross configure without a way to draw the icons goes on, to run target binaries"
  # Build-Depends: what scripts/setup.sh installs for building.
  wanted=$(bash -c "source <(sed -n '/^BUILD_PACKAGES=(/,/^)/p' '$src/scripts/setup.sh'); printf '%s\n' \"\${BUILD_PACKAGES[@]}\"" |
    sort)
  declared=$(sed -n '/^Build-Depends:/,/^[A-Z]/p' "$src/debian/control" | sed 's/^Build-Depends://' |
    tr ',' '\n' | sed 's/([^)]*)//; s/^ *//; s/ *$//' | grep -v '^$\|^[A-Z#]\|^debhelper-compat' | sort)
  [ "$wanted" = "$declared" ] ||
    fail "Build-Depends differ from scripts/setup.sh:$(echo; diff <(echo "$wanted") <(echo "$declared"))"
  if command -v lintian >/dev/null; then
    lintian --pedantic --display-info "$deb" >"$work/lintian.log" 2>&1
    if grep -q '^[EW]: ' "$work/lintian.log"; then
      fail "lintian: $(grep '^[EW]: ' "$work/lintian.log")"
    fi
    grep '^[IPX]: ' "$work/lintian.log" | sed 's/^/lintian says: /'
  else
    fail "lintian is not installed"
  fi
  mkdir -p "$build/debian-package" && rm -f "$build"/debian-package/*.deb &&
    cp "$deb" "$build/debian-package/"
else
  # A user's plain build, on a machine without GoogleTest and Google Benchmark, configures.
  cmake -S "$src" -B "$work/plain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$work/plain.log" 2>&1 ||
    { tail -n 20 "$work/plain.log"; fail "a plain cmake configure needs the test packages"; }
  DESTDIR="$work/root" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "cmake --install failed"; }
  check_tree "$work/root" .6
fi

[ "$failures" -eq 0 ] && echo "all files in place" || exit 1
