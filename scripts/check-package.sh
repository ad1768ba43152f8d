#!/usr/bin/env bash
# Builds the Debian packages of a built tree and checks them as a packager would: the files Debian
# asks for, the dependencies between and beyond them, lintian, and the validators of the launcher
# entry and the metadata as installed, each tool when the machine has it. Release builds are also
# checked for the hardening flags.
# Usage: scripts/check-package.sh BUILD_FOLDER [BUILD_TYPE]
set -euo pipefail
build=$(cd "$1" && pwd)
type=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }

failed=0
fail() { echo "$*"; failed=1; }

# package name, then the files it must hold below /usr
check_package() {
  local name=$1
  shift
  local deb
  deb=$(find "$work/out" -maxdepth 1 -name "${name}_*.deb" | head -n 1)
  [ -n "$deb" ] || { fail "the package $name was not built"; return; }
  dpkg-deb -x "$deb" "$work/$name"
  local file
  for file in share/doc/$name/copyright share/doc/$name/changelog.gz share/man/man1/$name.1.gz "$@"; do
    [ -f "$work/$name/usr/$file" ] || fail "missing from $name: /usr/$file"
  done
  if [ "$type" = Release ] && command -v readelf >/dev/null; then
    readelf -d "$work/$name/usr/bin/$name" | grep -q 'FLAGS.*BIND_NOW' || fail "$name is not linked with -z now"
    readelf -lW "$work/$name/usr/bin/$name" | grep -q GNU_RELRO || fail "$name has no RELRO"
  fi
  dpkg-deb -f "$deb" Depends >"$work/$name.depends"
  dpkg-deb -f "$deb" Recommends >"$work/$name.recommends"
  if command -v lintian >/dev/null; then
    lintian --fail-on error "$deb" || failed=1
  fi
}

check_package glyfana-render bin/glyfana-render share/bash-completion/completions/glyfana-render \
  share/zsh/vendor-completions/_glyfana-render share/fish/vendor_completions.d/glyfana-render.fish
check_package glyfana bin/glyfana share/applications/glyfana.desktop \
  share/metainfo/io.github.glyfana.Glyfana.metainfo.xml

# The renderer needs no widgets; the windows need the renderer's package; what only widens the
# programs is recommended, never required.
grep -q 'libqt6widgets' "$work/glyfana-render.depends" && fail "glyfana-render depends on Qt Widgets"
grep -q 'glyfana-render (= ' "$work/glyfana.depends" || fail "glyfana does not depend on glyfana-render"
for optional in qt6-translations-l10n qt6-image-formats-plugins; do
  cat "$work/glyfana-render.depends" "$work/glyfana.depends" | grep -q "$optional" &&
    fail "$optional is a dependency instead of a recommendation"
  grep -q "$optional" "$work/glyfana.recommends" || fail "glyfana does not recommend $optional"
done

root=$work/glyfana/usr
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/share/applications/glyfana.desktop" || failed=1
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/share/metainfo/io.github.glyfana.Glyfana.metainfo.xml" || failed=1
fi
exit $failed
