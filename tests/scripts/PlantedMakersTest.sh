#!/usr/bin/env bash
# usage: PlantedMakersTest.sh PROGRAM
# The maker check, built over the libraries' headers and planted systems that nothing makes (a system with two
# bases, one whose head wraps onto a second line, and one derived from another system), must fail on each plant
# by name: when the program runs whole, and when the check's case runs alone, as the test runner runs it.
set -uo pipefail
program=${1:?usage: PlantedMakersTest.sh PROGRAM}

plants=(PlantedTwoBasesSystem PlantedWrappedHeadSystem PlantedDerivedSystem)
fault="is made by nothing"

failures=0
for filter in '*' 'SystemHomesTest.EverySystemOfTheLibrariesHasExactlyOneMaker'; do
    output=$("$program" --gtest_filter="$filter" 2>&1)
    status=$?
    if ((status == 0)); then
        echo "FAIL: the program passed with the filter '$filter'"
        failures=$((failures + 1))
    fi
    for plant in "${plants[@]}"; do
        if ! grep -q "Orvane::$plant (game/planted/PlantedSystems.h) $fault" <<<"$output"; then
            echo "FAIL: with the filter '$filter' the output does not say that $plant $fault"
            failures=$((failures + 1))
        fi
    done
    if grep -q "PlantedBase\(<>\)\? (" <<<"$output"; then
        echo "FAIL: with the filter '$filter' the abstract base of the derived plant is named as a fault"
        failures=$((failures + 1))
    fi
done

((failures == 0)) && echo "every plant is named, whole and alone"
exit $((failures > 0))
