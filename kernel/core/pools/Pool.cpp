#include "kernel/core/pools/Pool.h"

#include "engine/base/Immortal.h"

#include <algorithm>
#include <unordered_map>

namespace Orvane
{

using namespace Engine;

namespace
{

struct State
{
    std::unordered_map<std::type_index, std::unique_ptr<IPool>> pools;
};

void CallReleaseFuncs(PoolElement& element)
{
    PoolElement::ReleaseFuncs& funcs = element.GetReleaseFunc();
    const std::size_t count = funcs.size();
    for (std::size_t index = 0; index < std::min(count, funcs.size()); ++index)
        funcs[index](element);
    funcs.clear();
}

} // namespace

void PoolElement::Release()
{
    Pool<>::RevertNode(weak_from_this().lock());
}

PoolChain::~PoolChain()
{
    // Left to itself, a long chain would free its links recursively.
    std::shared_ptr<IPoolNode> node = std::move(m_Tail);
    while (node)
        node = node->GetPrevNode();
}

bool PoolChain::Revert(const std::shared_ptr<IPoolNode>& node)
{
    if (!node || !Holds(*node) || node->IsReleased())
        return false;

    // A callback may drop the very pointer that `node` refers to.
    const auto element = std::static_pointer_cast<PoolElement>(node);
    element->SetRelease(true);
    CallReleaseFuncs(*element);
    Link(element);
    if (auto* hook = dynamic_cast<IRequireCleanup*>(element.get()))
        hook->Cleanup();
    return true;
}

void PoolChain::Preload(int count)
{
    while (m_PoolSize < std::max(count, 1))
        Link(Create());
}

std::shared_ptr<PoolElement> PoolChain::BorrowElement()
{
    const bool isNew = !m_Tail;
    std::shared_ptr<PoolElement> element = isNew ? Create() : Unlink();
    if (isNew)
        ++m_NewCount;
    else
        element->SetRelease(false);

    if (auto* hook = dynamic_cast<IRequireInitialize*>(element.get()))
        hook->Initialize();
    return element;
}

void PoolChain::Link(std::shared_ptr<PoolElement> element)
{
    element->SetPrevNode(std::move(m_Tail));
    m_Tail = std::move(element);
    ++m_PoolSize;
}

std::shared_ptr<PoolElement> PoolChain::Unlink()
{
    std::shared_ptr<PoolElement> element = std::move(m_Tail);
    if (const std::shared_ptr<IPoolNode> previous = element->GetPrevNode(); previous && Holds(*previous))
        m_Tail = std::static_pointer_cast<PoolElement>(previous);
    element->SetPrevNode(nullptr);
    m_PoolSize = m_Tail ? m_PoolSize - 1 : 0;
    return element;
}

bool Pool<>::RevertNode(const std::shared_ptr<IPoolNode>& node)
{
    const IPoolNode* element = node.get();
    return element && RevertTo(typeid(*element), node);
}

void Pool<>::AddReleaseFunc(PoolElement& element, const ElementReleased& func)
{
    PoolElement::ReleaseFuncs& funcs = element.GetReleaseFunc();
    if (func && !element.IsReleased() && std::find(funcs.begin(), funcs.end(), func) == funcs.end())
        funcs.push_back(func);
}

void Pool<>::RemoveReleaseFunc(PoolElement& element, const ElementReleased& func)
{
    if (!element.IsReleased())
        std::erase(element.GetReleaseFunc(), func);
}

std::unique_ptr<IPool>& Pool<>::SlotOf(std::type_index type)
{
    return Immortal<State>().pools[type];
}

bool Pool<>::RevertTo(std::type_index type, const std::shared_ptr<IPoolNode>& node)
{
    IPool* pool = SlotOf(type).get();
    return pool && pool->Revert(node);
}

} // namespace Orvane
