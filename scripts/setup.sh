#!/usr/bin/env bash
# Installs what building and testing libTovrin needs on Debian 12, only when missing.
set -euo pipefail
pkgs=(g++ cmake make openjdk-17-jdk-headless libgtest-dev libbenchmark-dev junit5
      clang libclang-rt-14-dev clang-format-14 dpkg-dev xz-utils
      fontconfig fonts-dejavu-core  # the one font of the figures (PNG, SVG, PDF)
      libpdfbox2-java libfontbox2-java libcommons-logging-java  # PDF figures
      poppler-utils  # tests read the PDF figures with pdfinfo, pdftotext, pdfimages, pdftoppm
      chromium)  # the viewer page's browser tests (driven by playwright-core from npm, never a downloaded browser)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser tests run under the machine's Node.js (20 or later, for playwright-core);
# where there is none, Debian's.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  echo "Installing: nodejs npm"
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends nodejs npm
fi
