#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package (scripts/package.sh) and checks it: lintian reports no error and no
# warning (an override in the package names its reason), and the desktop entries and the AppStream
# metainfo it holds are valid (desktop-file-validate, appstreamcli validate --no-net).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests # lintian, desktop-file-utils, appstream
deb=$(bash scripts/package.sh)
echo "checking $deb"

lintian --fail-on error,warning --display-level ">=warning" "$deb"
echo "lintian: no errors or warnings"

contents=$(mktemp -d)
trap 'rm -rf "$contents"' EXIT
dpkg-deb -x "$deb" "$contents"
desktop-file-validate "$contents/usr/share/applications/cuebolt.desktop"
desktop-file-validate "$contents/usr/share/applications/cuebolt-listener.desktop"
echo "desktop-file-validate: clean"
appstreamcli validate --no-net --pedantic "$contents/usr/share/metainfo/com.plexwerk.cuebolt.metainfo.xml"
