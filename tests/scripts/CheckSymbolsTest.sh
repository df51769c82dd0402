#!/usr/bin/env bash
# Plants references into the built objects as scripts/check-symbols sees them, all in one run, and checks that
# each is refused or let pass by the floors and layers: each case names the referring file (one of its own), the
# symbol, and what the failure must say.
# usage: tests/scripts/CheckSymbolsTest.sh BUILD_DIR
set -uo pipefail
check=$(dirname "$0")/../../scripts/check-symbols
build=${1:?usage: CheckSymbolsTest.sh BUILD_DIR}

cases=(
    # A lower place on the ground floor, the groups' constructors from a feature, a feature from the top floor,
    # the engine from the kernel's top.
    "pass|game/ground/combat/PlantedA.cpp:Orvane::SpeedComponent::Birth(float, float)|"
    "pass|game/movement/PlantedB.cpp:Orvane::CommonLogicGroup::CommonLogicGroup()|"
    "pass|game/root/groups/PlantedC.cpp:Orvane::SpeedManager::ClearSpeed(*|"
    "pass|kernel/boot/PlantedD.cpp:Orvane::Engine::World::Constructing()|"
    "fail|game/ground/PlantedE.cpp:Orvane::SpeedComponent::Birth(float, float)|which only game/ground/movement defines"
    "fail|game/effects/PlantedF.cpp:Orvane::SpeedManager::ClearSpeed(*|which only game/movement defines"
    "fail|game/movement/PlantedG.cpp:Orvane::DamageSystem::DamageSystem()|which only game/root/creators defines"
    "fail|game/draw/PlantedH.cpp:Orvane::Data::SM1001SOConfig::FillMap()|which only game/scene defines"
    "fail|kernel/core/PlantedI.cpp:Orvane::Driver::InitDriver()|which only kernel/boot defines"
    "fail|engine/base/PlantedJ.cpp:Orvane::Engine::World::Constructing()|which only engine/ecs defines"
    "fail|kernel/net/PlantedK.cpp:Orvane::SpeedManager::ClearSpeed(*|which only game/movement defines"
    "fail|game/PlantedL.cpp:Orvane::Driver::InitDriver()|game/PlantedL.cpp stands in no folder of game/"
)

plants=()
for entry in "${cases[@]}"; do
    IFS='|' read -r _ plant _ <<<"$entry"
    plants+=(--plant "$plant")
done
output=$("$check" --build "$build" "${plants[@]}" 2>&1)
status=$?

failures=0
((status != 0)) || {
    echo "FAIL: the planted references passed: $output"
    failures=$((failures + 1))
}
for entry in "${cases[@]}"; do
    IFS='|' read -r expected plant message <<<"$entry"
    file=${plant%%:*}
    lines=$(grep -F "error: $file " <<<"$output")
    if [[ $expected == pass && -n $lines ]]; then
        echo "FAIL: $plant was refused: $lines"
        failures=$((failures + 1))
    elif [[ $expected == fail && $lines != *"$message"* ]]; then
        echo "FAIL: $plant was not refused with \"$message\": ${lines:-no line names it}"
        failures=$((failures + 1))
    fi
done

# The built tree passes, and counts no reference up or sideways in any library.
output=$("$check" --build "$build" 2>&1)
if [[ $? -ne 0 || $(grep -c "up or sideways 0," <<<"$output") -ne 3 ]]; then
    echo "FAIL: the built tree did not pass with nothing up or sideways: $output"
    failures=$((failures + 1))
fi

((failures == 0)) && echo "all ${#cases[@]} planted references and the built tree hold"
exit $((failures > 0))
