#pragma once

#include "engine/scene/Asset.h"
#include "engine/ui/Control.h"

namespace Orvane
{

/// What the user does to finish an asset-defined step.
enum class GuideActionType
{
    Click = 0,
    DragLeft = 1,
    DragRight = 2,
    DragUp = 3,
    DragDown = 4,
    Custom = 5,
};
ORVANE_ENUM(GuideActionType, Click, DragLeft, DragRight, DragUp, DragDown, Custom)

/// One step of a designer-made step group. The game-logic module reads it; nothing here does.
struct GuideStep
{
    // 基础配置
    std::string stepName;
    std::string targetPath;
    GuideActionType actionType = GuideActionType::Click;
    std::vector<Engine::MessageCall> enterStep;
    std::vector<Engine::MessageCall> exitStep;
    // 可选参数
    bool autoNextOnComplete = true;

    ORVANE_TYPE(GuideStep, void, stepName, targetPath, actionType, enterStep, exitStep, autoNextOnComplete)
};

/// A named group of steps, made in the editor as "Guide/Step Group" ("GuideStepGroup").
class GuideStepGroupSO final : public Engine::Asset
{
public:
    // 引导组名称
    std::string groupName;
    // 包含的步骤
    std::vector<GuideStep> steps;

    ORVANE_TYPE(GuideStepGroupSO, Engine::Asset, groupName, steps)
};

} // namespace Orvane
