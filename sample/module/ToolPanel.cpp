/*
 * Ties the panel's buttons to the static commands of ToolEditor and shows the editor's state. A
 * click runs one command; after a change the editor calls the one callback it holds, and Refresh
 * reads mode, kind, map and status anew. The panel keeps no copy of that state, so it has nothing
 * of its own to bring into step.
 */
#include "sample/module/ToolPanel.h"

#include "engine/ui/Control.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "kernel/core/log/LogManager.h"
#include "sample/module/ToolManager.h"

#include <functional>

namespace Orvane
{

using namespace Engine;

namespace
{

const Color mc_Chosen{0.26f, 0.62f, 0.38f, 1.0f};
const Color mc_Other{0.22f, 0.27f, 0.34f, 1.0f};

} // namespace

void ToolPanel::InitUI(const IUIData* /*uiData*/)
{
    const std::pair<Node, std::function<void()>> commands[] = {
        {BuildingMode, [] { ToolEditor::SetMode(ToolMode::Building); }},
        {BlockMode, [] { ToolEditor::SetMode(ToolMode::SceneBlock); }},
        {MineMode, [] { ToolEditor::SetMode(ToolMode::Mine); }},
        {KindBack, [] { ToolEditor::NextKind(-1); }},
        {KindOn, [] { ToolEditor::NextKind(1); }},
        {New, [] { ToolEditor::Prepare(); }},
        {Delete, [] { ToolEditor::DeleteHeld(); }},
        {MapBack, [] { ToolEditor::NextMap(-1); }},
        {MapOn, [] { ToolEditor::NextMap(1); }},
        {Save, [] { ToolEditor::Save(); }},
        {Load, [] { ToolEditor::Load(); }},
    };
    // A missing button ends the set-up here: the buttons after it stay unwired, and the panel
    // neither listens to the editor nor shows its state.
    for (const auto& [node, command] : commands)
    {
        const Ref<Button> button = NodeAt<Button>(node);
        if (!button)
            return LogManager::FormatError("ToolPanel has no button at node {0}!", static_cast<int>(node));
        button->onClick.Add(Action<>(command));
    }
    // The editor keeps this callback in a static member, apart from the panel's life, so the
    // reference is tested at each call.
    const Ref<ToolPanel> self = this;
    ToolEditor::SetChanged(Action<>([self] {
        if (self)
            self->Refresh();
    }));
    Refresh();
}

void ToolPanel::OnDestroy()
{
    // An empty action takes the callback's place, so that changes after this no longer reach the
    // panel.
    ToolEditor::SetChanged({});
    Unregister<ToolPanel>();
}

void ToolPanel::Refresh()
{
    const std::pair<Node, ToolMode> modes[] = {
        {BuildingMode, ToolMode::Building}, {BlockMode, ToolMode::SceneBlock}, {MineMode, ToolMode::Mine}};
    for (const auto& [node, mode] : modes)
    {
        if (const Ref<Image> image = NodeAt<Image>(node))
            image->SetColor(ToolEditor::Mode() == mode ? mc_Chosen : mc_Other);
    }
    if (const Ref<TextLabel> kind = NodeAt<TextLabel>(KindName))
        kind->SetText(ToolEditor::KindName());
    if (const Ref<TextLabel> map = NodeAt<TextLabel>(MapName))
        map->SetText(ToolEditor::MapName());
    if (const Ref<TextLabel> status = NodeAt<TextLabel>(Status))
        status->SetText(ToolEditor::Status());
}

} // namespace Orvane
