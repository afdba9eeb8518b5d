#!/usr/bin/env bash
# page_keys_under_screen.sh BINDIR
#
# Ctrl+PgDn and Ctrl+PgUp change the sheet's page under TERM=screen (GNU screen's, and older tmux's,
# default), whose terminal database has no modified page keys: the terminal's xterm-style
# sequences are decoded by the panel itself.
set -euo pipefail
bin=$1
source "$(dirname "$0")/panel_session.sh"

open_scratch
start_modem "$bin"
run_panel env TERM=screen "$bin/veltrix-panel" --open
await "Select Veltrix Server Modem to configure:"
keys Enter
await "[Switch Type and Numbers]"

keys C-NPage
await_gone "[Switch Type and Numbers]"  # Ctrl+PgDn left the first page
keys C-PPage
await "[Switch Type and Numbers]"
keys Escape
await_status
[[ $(cat "$work/status") == 1 ]] || fail "veltrix-panel ended with status $(cat "$work/status") after Cancel"
echo "PASS"
