#!/usr/bin/env bash
# Builds the Debian package of a built tree and checks it as a packager would: the files Debian
# asks for, lintian, and the validators of the launcher entry and the metadata as installed, each
# tool when the machine has it. Release builds are also checked for the hardening flags.
# Usage: scripts/check-package.sh BUILD_FOLDER [BUILD_TYPE]
set -euo pipefail
build=$(cd "$1" && pwd)
type=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
deb=$(find "$work/out" -maxdepth 1 -name '*.deb' | head -n 1)
[ -n "$deb" ] || { echo "no package was built"; exit 1; }
dpkg-deb -x "$deb" "$work/root"
root=$work/root/usr

failed=0
for file in share/doc/glyfana/copyright share/doc/glyfana/changelog.gz \
            share/man/man1/glyfana.1.gz share/man/man1/glyfana-render.1.gz \
            share/applications/glyfana.desktop share/metainfo/io.github.glyfana.Glyfana.metainfo.xml \
            share/bash-completion/completions/glyfana-render share/zsh/vendor-completions/_glyfana-render \
            share/fish/vendor_completions.d/glyfana-render.fish; do
  [ -f "$root/$file" ] || { echo "missing from the package: /usr/$file"; failed=1; }
done

if [ "$type" = Release ] && command -v readelf >/dev/null; then
  for program in glyfana glyfana-render; do
    readelf -d "$root/bin/$program" | grep -q 'FLAGS.*BIND_NOW' ||
      { echo "$program is not linked with -z now"; failed=1; }
    readelf -lW "$root/bin/$program" | grep -q GNU_RELRO || { echo "$program has no RELRO"; failed=1; }
  done
fi

if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb" || failed=1
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/share/applications/glyfana.desktop" || failed=1
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/share/metainfo/io.github.glyfana.Glyfana.metainfo.xml" || failed=1
fi
exit $failed
