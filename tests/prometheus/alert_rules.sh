#!/usr/bin/env bash
# alert_rules.sh: the shipped alert rules (doc/examples/veltrix.rules.yml) as Prometheus loads
# them, and their unit tests (veltrix_rules_test.yml) under promtool.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
command -v promtool >/dev/null || { echo "SKIP: promtool is not installed (Debian's prometheus; scripts/deps.sh)"; exit 77; }
promtool check rules "$here/../../doc/examples/veltrix.rules.yml"
promtool test rules "$here/veltrix_rules_test.yml"
