#!/usr/bin/env bash
# Installs the Debian packages the build, the tests (the web console page's in a headless
# browser too), the terminal front end and the Debian package need.
# Quiet and quick when everything is already there. Packages given as arguments are added (the
# fuzz targets need clang: scripts/fuzz.sh).
set -euo pipefail

packages=(cmake ninja-build build-essential g++ libgtest-dev libgmock-dev libbenchmark-dev
          libncurses-dev ppp tmux debhelper dpkg-dev lintian man-db groff-base nlohmann-json3-dev
          jq cockpit-ws cockpit-bridge chromium chromium-driver python3-selenium ansible-core
          bash-completion python3-jsonschema shellcheck prometheus prometheus-node-exporter curl
          eslint cockpit-system sudo python3-pytest pyflakes3 pycodestyle yamllint openssh-server
          openssh-client iproute2 "$@")
# npm fetches axe-core for the page's accessibility test (pinned in tests/cockpit/axe); a machine
# whose node comes from elsewhere brings its own npm, and Debian's would not go with it.
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
    if [[ $(id -u) -ne 0 ]]; then
        echo "deps: missing packages: ${missing[*]} (run as root, or install them with apt-get)" >&2
        exit 1
    fi
    echo "deps: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
