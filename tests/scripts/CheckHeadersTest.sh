#!/usr/bin/env bash
# usage: CheckHeadersTest.sh BUILD_FOLDER
# The header check builds each header alone, as scripts/check-headers does, and must refuse a header that leans on
# what its includer happens to include, and a library header whose described field has a type that is still
# incomplete at its end. Each case is a header planted in the build folder with a target of its own.
set -uo pipefail
build=${1:?usage: CheckHeadersTest.sh BUILD_FOLDER}

cases=(
    "pass|planted-header-whole|"
    "fail|planted-header-alone|has not been declared"
    "pass|planted-header-complete|"
    "fail|planted-header-incomplete|incomplete type"
)

failures=0
for entry in "${cases[@]}"; do
    IFS='|' read -r expected target message <<<"$entry"
    output=$(cmake --build "$build" --target "$target" 2>&1)
    status=$?
    if [[ $expected == pass && $status -ne 0 ]]; then
        echo "FAIL: $target was refused: $output"
        failures=$((failures + 1))
    elif [[ $expected == fail && ($status -eq 0 || $output != *"error: "*"$message"*) ]]; then
        echo "FAIL: $target was not refused with an error about \"$message\": $output"
        failures=$((failures + 1))
    fi
done

((failures == 0)) && echo "all ${#cases[@]} cases hold"
exit $((failures > 0))
