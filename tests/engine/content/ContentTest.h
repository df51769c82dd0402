#pragma once

#include "engine/content/TextAsset.h"
#include "tests/support/SceneTest.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestContent.h"

namespace Orvane::Tests
{

/// A component that refers to an asset.
struct Sign final : Engine::Component
{
    Engine::Ref<Engine::TextAsset> text;

    /// The JSON of an object that has one.
    static std::string Showing(std::string_view reference)
    {
        return fmt::format(R"({{"name": "Sign", "components": [{{"$type": "Sign", "text": "{}"}}]}})",
                           reference);
    }

    static std::string SceneShowing(std::string_view reference)
    {
        return fmt::format(R"({{"objects": [{}]}})", Showing(reference));
    }

    ORVANE_TYPE(Sign, Engine::Component, text)
};

class ContentTest : public SceneTest
{
protected:
    TemporaryFolder m_Shipped;
};

} // namespace Orvane::Tests
