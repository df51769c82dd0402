/*
 * Serves texts by id from the scene component that registered itself last. `OnCreate` makes the
 * component current and moves its serialized rows into the map that the static lookups search, so
 * they find nothing before it has run.
 */
#include "kernel/core/text/LocalLanguages.h"

#include "engine/base/Immortal.h"
#include "kernel/core/log/LogManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

struct State
{
    Ref<LocalLanguages> instance;
};

} // namespace

Ref<LocalLanguages> LocalLanguages::Instance()
{
    return Immortal<State>().instance;
}

const LocalLanguages::Data* LocalLanguages::GetData(int id)
{
    const Ref<LocalLanguages> instance = Instance();
    return instance ? instance->m_Datas.TryGet(id) : nullptr;
}

std::string LocalLanguages::GetContent(int id)
{
    const Data* const data = GetData(id);
    return data ? data->GetContent() : "";
}

bool LocalLanguages::TryGet(int id, std::string& content)
{
    content = GetContent(id);
    // A row whose text is empty still counts as found, so the text alone cannot decide.
    return GetData(id) != nullptr;
}

void LocalLanguages::OnCreate()
{
    Immortal<State>().instance = this;
    for (const Data& row : std::exchange(m_Language, {}))
    {
        // With two rows of id 7, the first stays and the second is only logged.
        if (!m_Datas.try_emplace(row.id, row).second)
            LogManager::FormatError("LocalLanguages duplicate add language data: {0}", row.id);
    }
}

} // namespace Orvane
