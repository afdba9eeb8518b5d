#!/usr/bin/env bash
# about_picture_without_colour.sh BINDIR
#
# With NO_COLOR the About page's picture is drawn in brightness shades, so it can still be seen:
# not one uniform block of half blocks.
set -euo pipefail
bin=$1
source "$(dirname "$0")/panel_session.sh"

open_scratch
start_modem "$bin"
run_panel env NO_COLOR=1 "$bin/veltrix-panel" --open
await "Select Veltrix Server Modem to configure:"
keys Enter
await "[Switch Type and Numbers]"
keys C-PPage
await "[About]"
deadline=$((SECONDS + 10))
until (($(screen | grep -o '[░▒▓█]' | sort -u | wc -l) >= 3)); do
    ((SECONDS < deadline)) || fail "the picture is not drawn in shades"
    sleep 0.1
done
! screen | grep -qF '▀' || fail "half blocks drawn without colour"
keys Escape
await_status
echo "PASS"
