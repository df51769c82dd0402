#!/usr/bin/env bash
# Plants includes into the tree as scripts/check-layers sees it, and checks that the floors and layers hold: each
# case names the include, whether it must pass, and what the failure must say. Every case plants into a file of
# its own, so one run of the check over the tree answers them all; the errors of a case name its file.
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
    "pass|game/combat/Planted.cpp:game/ground/movement/SpeedComponents.h|"
    "pass|game/draw/Planted.cpp:game/combat/HealthManager.h|"
    "pass|game/root/Planted.cpp:game/draw/render/CameraMainSystem.h|"
    "pass|kernel/assets/Planted.cpp:kernel/data/DataSOManager.h|"
    "pass|kernel/ui/Planted.h:kernel/media/camera/CameraManager.h|"
    "pass|kernel/boot/Planted.cpp:kernel/services/Planted.h|"
    "fail|game/combat/Planted.cpp:game/movement/SpeedManager.h|stand side by side on the features floor"
    "fail|game/core/Planted.cpp:game/combat/HealthManager.h|core floor must not include"
    "fail|game/ground/Planted.h:game/core/access/EntityCommonSystem.h|ground floor must not include"
    "fail|game/movement/Planted.cpp:game/draw/render/CameraMainSystem.h|features floor must not include"
    "fail|game/draw/Planted.cpp:game/root/access/EntityCommonManager.h|presentation floor must not include"
    "fail|kernel/core/Planted.h:kernel/assets/ResourceManager.h|kernel/core must not include"
    "fail|kernel/core/config/Planted.cpp:kernel/events/EventDispatcher.h|kernel/core must not include"
    "fail|kernel/data/Planted.cpp:kernel/assets/AddressManager.h|kernel/data must not include"
    "fail|kernel/data/tables/Planted.h:kernel/media/avatar/CharacterHead.h|kernel/data must not include"
    "fail|kernel/media/avatar/Planted.cpp:kernel/ui/UIUtils.h|kernel/media must not include"
    "fail|kernel/widgets/Planted.cpp:kernel/core/log/LogManager.h|has no place in the kernel's order"
    "fail|kernel/services/Planted.cpp:kernel/boot/Driver.h|kernel/services must not include"
    "fail|kernel/net/Planted.cpp:game/ground/LifecycleTags.h|the kernel must not include"
    "fail|engine/base/Planted.cpp:engine/ecs/World.h|engine/base must not include"
    "fail|kernel/Planted.h:kernel/boot/Driver.h|stands in no folder of kernel/"
    "fail|kernel/core/Planted.cpp:kernel/Planted.h|kernel/Planted.h stands in no folder of kernel/"
    "fail|engine/Planted.h:engine/base/Device.h|stands in no folder of engine/"
    "fail|game/Planted.cpp:game/ground/LifecycleTags.h|stands in no folder of game/"
)

# The stack of the play field's folders, and the plain data below every reader.
game_cases=(
    "pass|game/ground/lantern/PlantedComponents.h:game/ground/combat/HealthComponent.h|"
    "pass|game/combat/PlantedComponents.h:game/combat/DieComponents.h|"
    "pass|game/combat/PlantedComponents.h:kernel/world/GridOccupation.h|"
    "pass|game/buildings/Planted.cpp:game/weapons/WeaponOwner.h|"
    "pass|game/root/editor/Planted.cpp:game/root/summon/SummonManager.h|"
    "pass|game/root/groups/Planted.cpp:game/root/editor/ToolDragSystem.h|"
    "fail|game/ground/combat/PlantedComponents.h:game/combat/HealthManager.h|plain data includes only"
    "fail|game/combat/PlantedComponents.h:kernel/world/ObstacleManager.h|plain data includes only"
    "fail|game/draw/PlantedTag.h:game/data/BuildingSOConfig.h|plain data includes only"
    "fail|kernel/world/GridOccupation.h:kernel/world/ObstacleManager.h|a plain enumeration includes only the engine"
    "fail|game/combat/Planted.cpp:game/flocking/BoidComponents.h|stand side by side on the features floor"
    "fail|game/ground/movement/Planted.h:game/ground/combat/DamageComponents.h|stands above it on the ground floor"
    "fail|game/ground/bullets/Planted.h:game/ground/sync/SendBufElement.h|stand side by side on the ground floor"
    "fail|game/ground/Planted.h:game/data/BuildingSOConfig.h|stands above it on the ground floor"
    "fail|game/weapons/Planted.cpp:game/buildings/BuildingManager.h|stands above it on the scene objects floor"
    "fail|game/traps/Planted.cpp:game/buildings/BuildingSystems.h|features floor must not include"
    "fail|game/root/summon/Planted.cpp:game/root/editor/ToolMapManager.h|stands above it on the root floor"
    "fail|game/root/creators/Planted.cpp:game/root/summon/SummonManager.h|stands above it on the root floor"
)

all_cases=("${layout_cases[@]}" "${cases[@]}" "${game_cases[@]}")
plants=()
files=()
for i in "${!all_cases[@]}"; do
    IFS='|' read -r _ plant _ <<<"${all_cases[$i]}"
    file=${plant%%:*}
    file=${file/Planted/Planted$i}
    files+=("$file")
    plants+=(--plant "$file:${plant#*:}")
done
output=$("$check" "${plants[@]}" 2>&1)

failures=0
for i in "${!all_cases[@]}"; do
    IFS='|' read -r expected plant message <<<"${all_cases[$i]}"
    lines=$(grep -F "error: ${files[$i]}" <<<"$output")
    if [[ $expected == pass && -n $lines ]]; then
        echo "FAIL: $plant was refused: $lines"
        failures=$((failures + 1))
    elif [[ $expected == fail && $lines != *"$message"* ]]; then
        echo "FAIL: $plant was not refused with \"$message\": ${lines:-no error names it}"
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

# What a plant cannot show, in a scratch tree of a few files: an upward include inside a file that another
# includes, whatever its extension, is read; a header named through a macro is refused unless the script lists
# the macro; a library's file in none of its folders is refused whether it includes or is included.
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/scripts "$tree"/kernel/core "$tree"/kernel/boot "$tree"/engine/render
cp "$check" "$tree"/scripts/check-layers
git -C "$tree" init -q
printf '#pragma once\n' >"$tree"/kernel/boot/Driver.h
printf '#include "kernel/core/Rows.inc"\n' >"$tree"/kernel/core/Reader.cpp
printf '#include "kernel/boot/Driver.h"\n' >"$tree"/kernel/core/Rows.inc
printf '#pragma once\n#include "kernel/boot/Driver.h"\n' >"$tree"/kernel/Bridge.h
printf '#include "kernel/Bridge.h"\n' >"$tree"/kernel/core/Uses.cpp
printf '#define PICKED "kernel/boot/Driver.h"\n#include PICKED\n' >"$tree"/kernel/core/Picked.cpp
printf '#include <ft2build.h>\n#include FT_FREETYPE_H\n' >"$tree"/engine/render/Font.cpp
output=$("$tree"/scripts/check-layers 2>&1)
for expected in "kernel/core/Rows.inc: kernel/core must not include kernel/boot/Driver.h" \
    "kernel/core/Picked.cpp: #include PICKED names its header through a macro" \
    "kernel/Bridge.h stands in no folder of kernel/" \
    "kernel/core/Uses.cpp: kernel/Bridge.h stands in no folder of kernel/"; do
    if [[ $output != *"$expected"* ]]; then
        echo "FAIL: the scratch tree was not refused with \"$expected\": $output"
        failures=$((failures + 1))
    fi
done
if [[ $output == *"engine/render/Font.cpp"* ]]; then
    echo "FAIL: FreeType's listed macro include was refused: $output"
    failures=$((failures + 1))
fi

# A clean tree passes and prints the engine's and the kernel's orders from the top, and the play field's stack:
# the buildings above the weapons, the features side by side.
output=$("$check" 2>&1)
if [[ $? -ne 0 || $output != *"engine/device/"*"engine/render/"*"engine/content/"*"engine/base/"* ]]; then
    echo "FAIL: the engine's order was not printed from the top: $output"
    failures=$((failures + 1))
fi
if [[ $output != *"kernel/boot/"*"kernel/ui/"*"kernel/media/"*"kernel/assets/"*"kernel/data/"*"kernel/core/"* ]]; then
    echo "FAIL: the kernel's order was not printed from the top: $output"
    failures=$((failures + 1))
fi
if [[ $output != *"scene objects  game/buildings"*"game/weapons"* ||
    $output != *"features       game/bullets game/combat"* ]]; then
    echo "FAIL: the stack was not printed as it stands: $output"
    failures=$((failures + 1))
fi

((failures == 0)) && echo "all ${#all_cases[@]} cases, the circle, the scratch tree, the orders and the stack hold"
exit $((failures > 0))
