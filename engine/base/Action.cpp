#include "engine/base/Action.h"

namespace Orvane::Engine
{

bool ActionBase::operator==(const ActionBase& other) const
{
    if (m_Target == other.m_Target)
        return true;
    if (!m_Target || !other.m_Target || m_Target->function == FunctionBits{})
        return false;

    // The life tells apart two objects that had the same address one after the other. It is absent from a
    // delegate that names its object through a base that is no `Mortal`.
    const std::uint64_t life = m_Target->life.ID();
    const std::uint64_t otherLife = other.m_Target->life.ID();
    return m_Target->function == other.m_Target->function && m_Target->object == other.m_Target->object &&
           (life == otherLife || life == 0 || otherLife == 0);
}

void ActionBase::Own(Target* target, void (*destroy)(Target*))
{
    m_Target.reset(target, destroy);
}

} // namespace Orvane::Engine
