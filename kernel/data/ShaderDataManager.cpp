/*
 * Pools the effect parameter sets that scene components carry, so that static lookups can find
 * them by id. OnCreate moves a component's lists into two process-wide tables, one for each
 * effect, and records the component as the source of the fresnel duration. The getters read only
 * this shared state, so they find nothing until a component has been created.
 */
#include "kernel/data/ShaderDataManager.h"

#include "engine/base/Immortal.h"
#include "kernel/core/log/LogManager.h"

#include <unordered_map>

namespace Orvane
{

using namespace Engine;

namespace
{

template <class Set>
struct EffectSets
{
    std::string_view effect;
    std::unordered_map<int, std::shared_ptr<const Set>> byID;

    void Register(const std::vector<Set>& sets)
    {
        for (const Set& set : sets)
        {
            // An id that is already present, from this list or from an earlier manager, keeps its
            // first set.
            if (!byID.try_emplace(set.dataID, std::make_shared<Set>(set)).second)
                LogManager::FormatError("Duplicate {0} data id: {1}", effect, set.dataID);
        }
        // The count covers the whole table, the expectation only this list: 2 new sets on top of 3
        // earlier ones log count=5 expect=2.
        if (!sets.empty())
            LogManager::FormatInfo("Initialize {0} data is complete: count={1} expect={2}", effect,
                                   byID.size(), sets.size());
    }

    // The caller shares ownership, so a set it holds outlasts the clearing in OnDestroy.
    std::shared_ptr<const Set> Get(int dataID) const
    {
        if (const auto found = byID.find(dataID); found != byID.end())
            return found->second;
        LogManager::FormatError("ShaderDataManager get a nonexistent {0} data! id={1}", effect, dataID);
        return nullptr;
    }
};

struct State
{
    Ref<ShaderDataManager> instance;
    EffectSets<ShaderDataManager::FresnelData> fresnels{"fresnel", {}};
    EffectSets<ShaderDataManager::EmissionData> emissions{"emission", {}};
};

} // namespace

float ShaderDataManager::GetFresnelDuration()
{
    const Ref<ShaderDataManager> instance = Immortal<State>().instance;
    return instance ? instance->m_FresnelDuration : mc_DefaultDuration;
}

std::shared_ptr<const ShaderDataManager::FresnelData> ShaderDataManager::GetFresnelData(int dataID)
{
    return Immortal<State>().fresnels.Get(dataID);
}

std::shared_ptr<const ShaderDataManager::EmissionData> ShaderDataManager::GetEmissionData(int dataID)
{
    return Immortal<State>().emissions.Get(dataID);
}

void ShaderDataManager::OnCreate()
{
    State& state = Immortal<State>();
    state.instance = this;
    state.fresnels.Register(std::exchange(m_FresnelDatas, {}));
    state.emissions.Register(std::exchange(m_EmissionDatas, {}));
}

void ShaderDataManager::OnDestroy()
{
    Immortal<State>().fresnels.byID.clear();
    Immortal<State>().emissions.byID.clear();
}

} // namespace Orvane
