#!/usr/bin/env bash
# test_names.sh BUILDDIR: fails when a test's name holds a raw dump of its parameter
# ("72-byte object <...>", heap addresses that change with every build). A PrintTo for the case
# type gives the name a readable, stable text. Reads the lists the test discovery wrote (ctest
# itself would rewrite the log of the run it is part of).
set -u
if hits=$(grep -rhoE --include='*_tests.cmake' 'add_test\(\[=\[[^]]*[0-9]+-byte object <' "$1"); then
    echo "tests named by a byte dump of their parameter:"; echo "$hits"; exit 1
fi
