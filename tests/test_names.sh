#!/usr/bin/env bash
# test_names.sh CTEST BUILDDIR: fails when a test's name holds a raw dump of its parameter
# ("72-byte object <...>", heap addresses that change with every build). A PrintTo for the case
# type gives the name a readable, stable text.
set -u
if hits=$("$1" --test-dir "$2" -N | grep -E '[0-9]+-byte object <'); then
    echo "tests named by a byte dump of their parameter:"; echo "$hits"; exit 1
fi
