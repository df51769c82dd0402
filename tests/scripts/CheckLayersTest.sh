#!/usr/bin/env bash
# Plants one include at a time into the tree as scripts/check-layers sees it, and checks that the floors and
# layers hold: each case names the include, whether it must pass, and what the failure must say.
set -uo pipefail
check=$(dirname "$0")/../../scripts/check-layers

# Headers are named from the repository's root, and the engine's folders stand in one order: the last case is the
# loop that render, content and device once made.
layout_cases=(
    "pass|engine/device/Planted.cpp:engine/render/Texture.h|"
    "pass|engine/content/Planted.cpp:engine/base/Device.h|"
    "pass|tests/engine/Planted.cpp:SystemList.inc|"
    "fail|game/movement/Planted.cpp:../combat/HealthManager.h|is a relative include"
    "fail|tests/game/Planted.cpp:./Planted.h|is a relative include"
    "fail|game/combat/Planted.cpp:HealthManager.h|found beside the including file"
    "fail|engine/widgets/Planted.cpp:engine/base/Text.h|has no place in the engine's order"
    "fail|engine/render/Planted.cpp:engine/ui/Canvas.h|engine/render must not include engine/ui/Canvas.h"
    "fail|engine/content/Planted.cpp:engine/device/NativeMedia.h|engine/content must not include"
)

cases=(
    "pass|game/combat/Planted.cpp:game/movement/SpeedComponents.h|"
    "pass|game/draw/Planted.cpp:game/combat/HealthManager.h|"
    "pass|game/root/Planted.cpp:game/draw/render/CameraMainSystem.h|"
    "pass|kernel/data/tables/Planted.h:kernel/net/NetConnectType.h|"
    "pass|kernel/boot/Planted.cpp:kernel/services/Planted.h|"
    "fail|game/combat/Planted.cpp:game/movement/SpeedManager.h|only the plain data of another feature"
    "fail|game/core/Planted.cpp:game/combat/HealthComponents.h|core floor must not include"
    "fail|game/ground/Planted.h:game/core/access/EntityCommonSystem.h|ground floor must not include"
    "fail|game/movement/Planted.cpp:game/draw/render/CameraMainSystem.h|features floor must not include"
    "fail|game/draw/Planted.cpp:game/root/access/EntityCommonManager.h|presentation floor must not include"
    "fail|kernel/core/Planted.h:kernel/assets/ResourceManager.h|kernel/core must not include"
    "fail|kernel/ui/Planted.h:kernel/media/camera/CameraManager.h|kernel/ui must not include"
    "fail|kernel/services/Planted.cpp:kernel/boot/Driver.h|kernel/services must not include"
    "fail|kernel/net/Planted.cpp:game/ground/LifecycleTags.h|the kernel must not include"
    "fail|engine/base/Planted.cpp:engine/ecs/World.h|engine/base must not include"
)

failures=0
for entry in "${layout_cases[@]}" "${cases[@]}"; do
    IFS='|' read -r expected plant message <<<"$entry"
    output=$("$check" --plant "$plant" 2>&1)
    status=$?
    if [[ $expected == pass && $status -ne 0 ]]; then
        echo "FAIL: $plant was refused: $output"
        failures=$((failures + 1))
    elif [[ $expected == fail && ($status -eq 0 || $output != *"$message"*) ]]; then
        echo "FAIL: $plant was not refused with \"$message\": $output"
        failures=$((failures + 1))
    fi
done

# A circle of headers is refused too.
output=$("$check" --plant game/ground/PlantedA.h:game/ground/PlantedB.h \
    --plant game/ground/PlantedB.h:game/ground/PlantedA.h 2>&1)
if [[ $? -eq 0 || $output != *"in a circle"* ]]; then
    echo "FAIL: a circle of headers was not refused: $output"
    failures=$((failures + 1))
fi

# A tree that passes prints the engine's order, from the top.
output=$("$check" 2>&1)
if [[ $? -ne 0 || $output != *"engine/device/"*"engine/render/"*"engine/content/"*"engine/base/"* ]]; then
    echo "FAIL: the engine's order was not printed from the top: $output"
    failures=$((failures + 1))
fi

((failures == 0)) && echo "all $((${#layout_cases[@]} + ${#cases[@]})) cases, the circle and the order hold"
exit $((failures > 0))
