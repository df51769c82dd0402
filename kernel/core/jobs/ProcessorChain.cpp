/*
 * Keeps an ordered list of shared children and drives them as one processor: locking, completing
 * and disposing pass down the tree, and searches run backwards through it. Locking fixes whether
 * there is anything to run, and scheduling and completing both go by that answer. The chain links
 * its children's jobs one after another and hands out the last handle as its own. Children refer
 * to their compound by a raw pointer and an index, which inserting and removing keep up to date.
 */
#include "kernel/core/jobs/ProcessorChain.h"

#include <algorithm>
#include <stdexcept>

namespace Orvane
{

using namespace Engine;

AbstractProcessorCompound::~AbstractProcessorCompound()
{
    // Children are shared and can outlive the compound, so their raw back pointer is cleared. One
    // that was since inserted elsewhere points to its new compound and is left alone.
    for (const auto& child : m_Children)
    {
        if (child->GetCompound() == this)
            child->SetCompound(nullptr);
    }
}

void AbstractProcessorCompound::InsertChild(int index, const std::shared_ptr<IProcessor>& processor)
{
    if (!processor)
        throw std::invalid_argument("The processor is missing.");
    // `IndexOf` gives `GetCount()` for a stranger, so a smaller value means a child already. It
    // keeps its old place, whatever index was asked for.
    if (IndexOf(processor) < GetCount())
        return;
    if (index < 0)
        throw std::out_of_range("A processor cannot be inserted at a negative index.");

    index = std::min(index, GetCount());
    m_Children.insert(m_Children.begin() + index, processor);
    processor->SetCompound(this);
    RenumberFrom(index);
}

std::shared_ptr<IProcessor> AbstractProcessorCompound::Remove(const std::shared_ptr<IProcessor>& processor)
{
    const int index = IndexOf(processor);
    return index < GetCount() ? RemoveAt(index) : nullptr;
}

std::shared_ptr<IProcessor> AbstractProcessorCompound::RemoveAt(int index)
{
    // A bad index throws here before anything changes, and this copy keeps the child alive past
    // the erase.
    std::shared_ptr<IProcessor> child = GetProcessor(index);
    m_Children.erase(m_Children.begin() + index);
    child->SetCompound(nullptr);
    RenumberFrom(index);
    return child;
}

std::shared_ptr<IProcessor> AbstractProcessorCompound::GetProcessor(int index) const
{
    // A negative index turns into a huge unsigned one, so `at` throws `std::out_of_range` for it
    // too.
    return m_Children.at(static_cast<std::size_t>(index));
}

void AbstractProcessorCompound::DisposeAll()
{
    if (m_Scheduled)
        GetCurrentHandle().Complete();

    ForEachChild([](IProcessor& child) {
        if (auto* const compound = dynamic_cast<IProcessorCompound*>(&child))
            compound->DisposeAll();
        else
            child.Dispose();
    });
    m_Scheduled = false;
    Dispose();
}

IProcessor* AbstractProcessorCompound::FindBefore(int end, Test test, bool deep) const
{
    IProcessor* const found = FindAmongChildren(end, test, deep);
    return found ? found : FindEarlier(test, deep);
}

IProcessor* AbstractProcessorCompound::FindInside(Test test) const
{
    return FindAmongChildren(GetCount(), test, true);
}

IProcessor* AbstractProcessorCompound::FindAmongChildren(int end, Test test, bool deep) const
{
    // `end` is exclusive: with 4 children, an `end` of 2 visits index 1 and then 0, and an `end`
    // of 0 visits none.
    for (int index = std::min(end, GetCount()) - 1; index >= 0; --index)
    {
        IProcessor& child = *m_Children[index];
        if (test(child))
            return &child;

        const auto* const compound = deep ? dynamic_cast<IProcessorCompound*>(&child) : nullptr;
        if (IProcessor* const inner = compound ? compound->FindInside(test) : nullptr)
            return inner;
    }
    return nullptr;
}

void AbstractProcessorCompound::Lock()
{
    if (IsLocked())
        return;

    AbstractProcessor::Lock();
    // Children lock before `m_IsEmpty` is worked out, since `HasWork` reads the emptiness that a
    // nested compound sets in its own `Lock`.
    ForEachChild([](IProcessor& child) { child.Lock(); });
    m_IsEmpty = std::ranges::none_of(m_Children, [](const auto& child) { return HasWork(*child); });
}

void AbstractProcessorCompound::Unlock()
{
    if (!IsLocked())
        return;

    AbstractProcessor::Unlock();
    // A chain locks children without work but does not schedule them; they are released here.
    ForEachChild([](IProcessor& child) { child.Unlock(); });
}

void AbstractProcessorCompound::OnCompleteBegin()
{
    if (m_IsEmpty)
        GetCurrentHandle().Complete();
    else
        ForEachChild([](IProcessor& child) { child.Complete(); });
    Apply();
}

bool AbstractProcessorCompound::HasWork(const IProcessor& child)
{
    const auto* const compound = dynamic_cast<const IProcessorCompound*>(&child);
    return child.IsEnabled() && !(compound && compound->IsCompoundEmpty());
}

void AbstractProcessorCompound::ForEachChild(FunctionRef<void(IProcessor&)> visit) const
{
    for (int index = 0; index < GetCount(); ++index)
        visit(*GetProcessor(index));
}

int AbstractProcessorCompound::IndexOf(const std::shared_ptr<IProcessor>& processor) const
{
    return static_cast<int>(std::ranges::find(m_Children, processor) - m_Children.begin());
}

void AbstractProcessorCompound::RenumberFrom(int index) const
{
    for (; index < GetCount(); ++index)
        m_Children[index]->SetCompoundIndex(index);
}

template <class Dependency>
JobHandle ProcessorChain::ScheduleChildren(const Dependency& depends)
{
    std::shared_ptr<IProcessor> last;
    for (int index = 0; !IsCompoundEmpty() && index < GetCount(); ++index)
    {
        std::shared_ptr<IProcessor> child = GetProcessor(index);
        child->SetCompoundIndex(index);
        if (!HasWork(*child))
            continue;

        // With A, a disabled B and C, A takes the outside dependency, C waits for A, and C's
        // handle stands for the whole chain.
        if (last)
            child->Schedule(m_ScaledLockedDelta, last.get());
        else
            child->Schedule(m_ScaledLockedDelta, depends);
        last = std::move(child);
    }
    // With nothing to run, an empty job still carries the outside dependency, so whoever waits on
    // the chain waits for that too.
    return last ? last->GetCurrentHandle() : ScheduleEmpty(depends);
}

JobHandle ProcessorChain::OnScheduled(IProcessor* depends)
{
    return ScheduleChildren(depends);
}

JobHandle ProcessorChain::OnScheduled(const JobHandle& depends)
{
    return ScheduleChildren(depends);
}

} // namespace Orvane
