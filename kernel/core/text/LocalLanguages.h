#pragma once

#include "engine/base/OrderedMap.h"
#include "engine/scene/SceneObject.h"
#include "kernel/core/text/LanguageUtils.h"

namespace Orvane
{

/// The texts that a scene carries for the time before the language table is there. The component that was
/// created last answers; without a live one nothing is found.
class LocalLanguages final : public Engine::Component
{
public:
    struct Data
    {
        int id = 0;
        std::string cn;
        std::string en;

        std::string GetContent() const { return LanguageUtils::Choose(cn, en); }
        std::string ToString() const { return GetContent(); }

        ORVANE_TYPE(Data, void, id, cn, en)
    };

    static Engine::Ref<LocalLanguages> Instance();

    /// Null without such a row; valid while the component lives.
    static const Data* GetData(int id);

    /// Both give the empty text without such a row.
    static std::string GetContent(int id);
    static bool TryGet(int id, std::string& content);

private:
    void OnCreate() override;
    void OnDestroy() override { m_Datas.clear(); }

    std::vector<Data> m_Language;
    Engine::OrderedMap<int, Data> m_Datas;

    ORVANE_TYPE(LocalLanguages, Engine::Component, m_Language)
};

} // namespace Orvane
