#pragma once

#include "engine/math/Curve.h"
#include "engine/math/Vector.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/runtime/ProcessWide.h"

#include <memory>
#include <unordered_map>
#include <vector>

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

/// The values of a keyed storer. A storer's values outlive it, so that a lookup through the `Instance` of a
/// destroyed storer finds nothing instead of meeting a dead object.
template <class Element>
class KeyedValues
{
public:
    using Key = typename Element::Key;
    using Stored = decltype(Element::data);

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

    /// Keeps the first element of each valid key; the others are logged and skipped.
    void Fill(const std::vector<Element>& elements)
    {
        for (const Element& element : elements)
        {
            if (!Element::IsValid(element.GetKey()))
                LogManager::FormatError("{0} init data {1}", Element::mc_Storer, element.Complaint());
            else if (!m_Elements.try_emplace(element.GetKey(), element.data).second)
                LogManager::FormatError("{0} duplicate init data: {1}", Element::mc_Storer, element.GetKey());
        }
    }

    void Clear() { m_Elements.clear(); }

private:
    std::unordered_map<Key, Stored> m_Elements;
};

/// What a storer's `Instance` gives: the storer of its class that was created last. It tests false before
/// that and once the storer is destroyed; `->` reaches the storer's values, which its destruction empties, so
/// that lookups then find nothing until another storer of the class is created.
template <class Storer, class Element>
class LatestStorer
{
public:
    LatestStorer(Engine::Ref<Storer> storer, std::shared_ptr<KeyedValues<Element>> values)
        : m_Storer(storer), m_Values(std::move(values))
    {
    }

    explicit operator bool() const { return static_cast<bool>(m_Storer); }
    operator Engine::Ref<Storer>() const { return m_Storer; }

    /// Throws `DeadReferenceError` before the first storer of the class, as an empty handle does.
    KeyedValues<Element>* operator->() const
    {
        if (!m_Values)
            throw Engine::DeadReferenceError();
        return m_Values.get();
    }

private:
    Engine::Ref<Storer> m_Storer;
    std::shared_ptr<KeyedValues<Element>> m_Values;
};

/// Makes values that are set on a scene object reachable by key. Of the elements in "datas", invalid and
/// repeated ones are logged and skipped.
template <class Storer, class Element>
class KeyedStorer : public Engine::Component
{
public:
    using Key = typename Element::Key;
    using Stored = decltype(Element::data);

    static LatestStorer<Storer, Element> Instance()
    {
        const Slot& slot = ProcessWide<Slot>();
        return {slot.storer, slot.values};
    }

    void Add(const Key& key, Stored data) { m_Values->Add(key, std::move(data)); }
    bool TryGet(const Key& key, Stored& data) const { return m_Values->TryGet(key, data); }

protected:
    void OnCreate() override
    {
        m_Values->Fill(std::exchange(m_Datas, {}));
        ProcessWide<Slot>() = {static_cast<Storer*>(this), m_Values};
    }

    void OnDestroy() override { m_Values->Clear(); }

private:
    struct Slot
    {
        Engine::Ref<Storer> storer;
        std::shared_ptr<KeyedValues<Element>> values;
    };

    std::vector<Element> m_Datas;
    std::shared_ptr<KeyedValues<Element>> m_Values = std::make_shared<KeyedValues<Element>>();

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
