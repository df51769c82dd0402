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

/// Fills its label with a text of the scene's `LocalLanguages` when it starts, for the views that show before
/// the language table is there. Without such a text the label keeps its own.
class UILocalLanguageContent final : public Engine::Component
{
    void OnCreate() override;
    void OnStart() override;

    /// That of its own object unless it is set.
    Engine::Ref<Engine::TextLabel> m_Text;
    int m_TextID = -1;

    ORVANE_TYPE(UILocalLanguageContent, Engine::Component, m_Text, m_TextID)
};

} // namespace Orvane
