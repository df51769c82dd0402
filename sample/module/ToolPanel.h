#pragma once

#include "kernel/ui/UIViewBase.h"

#include <cstddef>

namespace Orvane
{

/// The map editor's panel along the top of the screen: the mode buttons, the kind of the new object with a
/// button to make one, Delete for the held object, the map id with Save and Load, and a line that says what
/// the last command did. Its nodes, in order, are those of `Node`.
class ToolPanel final : public UIStaticView
{
public:
    enum Node : std::size_t
    {
        BuildingMode,
        BlockMode,
        MineMode,
        KindBack,
        KindName,
        KindOn,
        New,
        Delete,
        MapBack,
        MapName,
        MapOn,
        Save,
        Load,
        Status,
    };

protected:
    void InitUI(const IUIData* uiData) override;

private:
    void OnCreate() override { Register<ToolPanel>(); }
    void OnDestroy() override;

    /// Shows the editor's state.
    void Refresh();

    ORVANE_TYPE(ToolPanel, UIStaticView)
};

} // namespace Orvane
