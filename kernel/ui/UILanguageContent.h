#pragma once

#include "engine/ui/TextLabel.h"

namespace Orvane
{

/// Fills its labels with a text of the language table when it starts, and never again.
class UILanguageContent final : public Engine::Component
{
    void OnCreate() override;
    void OnStart() override;

    /// Those of its own object unless they are set.
    Engine::Ref<Engine::RichTextLabel> m_RichText;
    Engine::Ref<Engine::TextLabel> m_Text;
    std::string m_Key;

    ORVANE_TYPE(UILanguageContent, Engine::Component, m_RichText, m_Text, m_Key)
};

} // namespace Orvane
