# ctest_report.awk: the short account of one ctest run, read from what ctest printed and from
# its Testing/Temporary/LastTest.log (given in that order):
#   awk -v tree=NAME -f ctest_report.awk CONSOLE-LOG LAST-TEST-LOG
# One line of counts; a line for every test skipped with its reason (the line after a
# GoogleTest "Skipped", or the test's own line beginning with "SKIP") or disabled; the name,
# status and whole output of every test that failed. Exits 1 when a test failed, a test was
# skipped without saying why, or no test ran.

FNR == 1 { file++ }

# ctest's own lines: "    Start 67: name", later "12/345 Test  #67: name .....   Passed    0.01 sec".
# Names may hold blanks and dots (GoogleTest's parameters): the status is what follows the
# name that test's Start line gave.
file == 1 && /^ +Start +[0-9]+: / {
    id = $2
    sub(/:$/, "", id)
    line = $0
    sub(/^ +Start +[0-9]+: /, "", line)
    started[id] = line
    next
}
file == 1 && /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / {
    line = $0
    sub(/^ *[0-9]+\/[0-9]+ Test +#/, "", line)
    id = line
    sub(/:.*/, "", id)
    sub(/^[0-9]+: /, "", line)
    name = started[id]
    status = substr(line, length(name) + 1)
    sub(/^ *\.* *(\*\*\*)?/, "", status)
    sub(/ +[0-9.]+ sec$/, "", status)
    order[++tests] = name
    result[name] = status
    next
}

# LastTest.log: "12/345 Testing: name", then the output between "Output:" (and a rule) and
# "<end of output>".
file == 2 && /^ *[0-9]+\/[0-9]+ Testing: / {
    current = $0
    sub(/^ *[0-9]+\/[0-9]+ Testing: /, "", current)
    next
}
file == 2 && current != "" && $0 == "Output:" { reading = 1; rule = 1; next }
file == 2 && reading && rule { rule = 0; next }
file == 2 && reading && $0 == "<end of output>" { reading = 0; current = ""; next }
file == 2 && reading {
    output[current] = output[current] $0 "\n"
    if (after_skipped[current] && reason[current] == "" && $0 != "") reason[current] = $0
    after_skipped[current] = ($0 ~ /: Skipped$/)
    if (reason[current] == "" && tolower($0) ~ /^skip(ped)?[: ]/) {
        text = $0
        sub(/^[^: ]+:? */, "", text)
        reason[current] = text
    }
    next
}

END {
    passed = skipped = disabled = failed = 0
    for (i = 1; i <= tests; i++) {
        name = order[i]
        status = result[name]
        if (status == "Passed") {
            passed++
        } else if (status == "Skipped") {
            skipped++
            if (reason[name] == "") {
                failed++
                problems = problems sprintf("  FAILED %s: skipped without saying why\n", name)
            } else {
                skips = skips sprintf("  skipped %s: %s\n", name, reason[name])
            }
        } else if (status ~ /Disabled/) {
            disabled++
            skips = skips sprintf("  disabled %s\n", name)
        } else {
            failed++
            problems = problems sprintf("  FAILED %s (%s), its output:\n", name, status)
            text = output[name]
            if (text == "") text = "(nothing)\n"
            gsub(/\n/, "\n    ", text)
            sub(/ +$/, "", text)
            problems = problems "    " text
        }
    }
    printf "%s: %d tests, %d passed, %d skipped, %d disabled, %d failed\n",
        tree, tests, passed, skipped, disabled, failed
    printf "%s%s", skips, problems
    if (tests == 0) print "  FAILED: no test ran (" tree ")"
    exit (failed > 0 || tests == 0) ? 1 : 0
}
