#pragma once

#include "engine/base/Action.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Orvane
{

/// Something that carries an id.
class IElement
{
public:
    virtual ~IElement() = default;
    virtual int ID() const = 0;
};

/// Elements that are looked up by id or by index. `Element` is a value or a pointer to something with `ID()`.
template <class Element>
class IElementContainer
{
public:
    virtual ~IElementContainer() = default;

    virtual void Clear() = 0;

    /// Also visits the elements that `func` adds.
    virtual void ForEach(const Engine::Action<Element>& func) const = 0;

    /// Ids may repeat.
    virtual void AddElement(Element element) = 0;

    /// The first element with that id. Both give the default value when there is no such element.
    virtual Element GetElementByID(int elementID) const = 0;
    virtual Element GetElementByIndex(int index) const = 0;
};

/// Keeps the elements in the order of adding.
template <class Element>
class ListElementContainer : public IElementContainer<Element>
{
public:
    void Clear() override { m_Elements.clear(); }

    void ForEach(const Engine::Action<Element>& func) const override
    {
        for (std::size_t index = 0; func && index < m_Elements.size(); ++index)
            func(m_Elements[index]);
    }

    void AddElement(Element element) override { m_Elements.push_back(std::move(element)); }

    Element GetElementByID(int elementID) const override
    {
        const auto found = std::ranges::find_if(m_Elements, [elementID](const Element& element) {
            if constexpr (requires { element.ID(); })
                return element.ID() == elementID;
            else
                return element && element->ID() == elementID;
        });
        return found != m_Elements.end() ? *found : Element{};
    }

    Element GetElementByIndex(int index) const override
    {
        const auto slot = static_cast<std::size_t>(index);
        return slot < m_Elements.size() ? m_Elements[slot] : Element{};
    }

protected:
    std::vector<Element> m_Elements;
};

} // namespace Orvane
