#!/bin/sh
# Installs the Debian packages that building and testing px need, when they
# are missing: one "apt-get update", then one "apt-get install -y" of exactly
# the missing packages. Touches nothing else. Must run as root on Debian 12
# (or be a no-op when everything is already there).
set -eu

PACKAGES="
  g++ cmake make pkg-config
  libcurl4-openssl-dev libexpat1-dev nlohmann-json3-dev libicu-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  unicode-data ca-certificates curl libxml2-utils openssl
  bash bash-completion zsh fish
  clang-14 libclang-rt-14-dev
  dpkg-dev file groff-base man-db time
"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing="$missing $p"
  fi
done

if [ -z "$missing" ]; then
  echo "bootstrap: all packages present"
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "bootstrap: missing packages:$missing" >&2
  echo "bootstrap: run as root (or install them with apt-get) and try again" >&2
  exit 1
fi

echo "bootstrap: installing$missing"
export DEBIAN_FRONTEND=noninteractive
apt-get update
# shellcheck disable=SC2086
apt-get install -y --no-install-recommends $missing
