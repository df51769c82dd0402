#pragma once

#include "engine/ui/TextLabel.h"
#include "kernel/Kernel.h"

namespace Orvane
{

/// Fills its labels with a text of the language table when it starts, and never again.
class UILanguageContent final : public Component
{
    void OnCreate() override;
    void OnStart() override;

    /// Those of its own object unless they are set.
    Ref<RichTextLabel> m_RichText;
    Ref<TextLabel> m_Text;
    std::string m_Key;

    ORVANE_TYPE(UILanguageContent, Component, m_RichText, m_Text, m_Key)
};

} // namespace Orvane
