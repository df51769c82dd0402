#pragma once

#include "engine/math/Curve.h"
#include "engine/math/Vector.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/runtime/ProcessWide.h"

#include <unordered_map>

namespace Orvane
{

/// An element of a `ConfigStorer`. Ids begin at 1.
template <class T>
struct ConfigElement
{
    using Key = int;

    int id = -1;
    T data{};

    static constexpr std::string_view mc_Storer = "ConfigStorer";

    int GetKey() const { return id; }
    static bool IsValid(int key) { return key > 0; }
    std::string Complaint() const { return fmt::format("id is invalid: {}", id); }

    ORVANE_TYPE(ConfigElement, void, id, data)
};

/// An element of a `DataStorer`. Names are exact and not empty.
template <class T>
struct DataElement
{
    using Key = std::string;

    std::string name;
    T data{};

    static constexpr std::string_view mc_Storer = "DataStorer";

    const std::string& GetKey() const { return name; }
    static bool IsValid(const std::string& key) { return !key.empty(); }
    static std::string Complaint() { return "name is null!"; }

    ORVANE_TYPE(DataElement, void, name, data)
};

/// Makes values that are set on a scene object reachable by key. Of the elements in "datas", invalid and
/// repeated ones are logged and skipped.
template <class Storer, class Element>
class KeyedStorer : public Engine::Component
{
public:
    using Key = typename Element::Key;
    using Stored = decltype(Element::data);

    /// The storer of this class that was created last. It tests false before that and once it is destroyed.
    static Engine::Ref<Storer> Instance() { return ProcessWide<Slot>().instance; }

    /// Replaces what the key has. An invalid key is ignored.
    void Add(const Key& key, Stored data)
    {
        if (Element::IsValid(key))
            m_Elements[key] = std::move(data);
    }

    /// A miss gives the default value.
    bool TryGet(const Key& key, Stored& data) const
    {
        const auto found = m_Elements.find(key);
        data = found != m_Elements.end() ? found->second : Stored{};
        return found != m_Elements.end();
    }

protected:
    void OnCreate() override
    {
        Fill();
        ProcessWide<Slot>().instance = static_cast<Storer*>(this);
    }

    void OnDestroy() override { m_Elements.clear(); }

private:
    struct Slot
    {
        Engine::Ref<Storer> instance;
    };

    void Fill()
    {
        for (const Element& element : std::exchange(m_Datas, {}))
        {
            if (!Element::IsValid(element.GetKey()))
                LogManager::FormatError("{0} init data {1}", Element::mc_Storer, element.Complaint());
            else if (!m_Elements.try_emplace(element.GetKey(), element.data).second)
                LogManager::FormatError("{0} duplicate init data: {1}", Element::mc_Storer, element.GetKey());
        }
    }

    std::vector<Element> m_Datas;
    std::unordered_map<Key, Stored> m_Elements;

    ORVANE_TYPE(KeyedStorer, Engine::Component, m_Datas)
};

template <class Storer, class T>
using ConfigStorer = KeyedStorer<Storer, ConfigElement<T>>;

template <class Storer, class T>
using DataStorer = KeyedStorer<Storer, DataElement<T>>;

class BooleanDataStorer final : public DataStorer<BooleanDataStorer, bool>
{
    ORVANE_TYPE(BooleanDataStorer, KeyedStorer)
};

class RangeDataStorer final : public DataStorer<RangeDataStorer, Engine::Vector2>
{
    ORVANE_TYPE(RangeDataStorer, KeyedStorer)
};

class CurveConfigStorer final : public ConfigStorer<CurveConfigStorer, Engine::Curve>
{
    ORVANE_TYPE(CurveConfigStorer, KeyedStorer)
};

class MaterialConfigStorer final : public ConfigStorer<MaterialConfigStorer, Engine::Ref<Engine::Material>>
{
    ORVANE_TYPE(MaterialConfigStorer, KeyedStorer)
};

} // namespace Orvane
