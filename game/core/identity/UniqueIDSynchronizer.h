#pragma once

#include "engine/scene/Component.h"

#include <cstdint>

namespace Orvane
{

/// Registers its scene object in the element registry under `m_Identify` from its creation to its
/// destruction. An id of 0 registers nothing.
class UniqueIDSynchronizer final : public Engine::Component
{
public:
    /// After creation this does not register the object again under the new id.
    void SetIdentify(std::uint32_t uniqueID) { m_Identify = uniqueID; }
    std::uint32_t GetIdentify() const { return m_Identify; }

private:
    void OnCreate() override;

    /// Takes the registration away only when the element under the id is this very object, so that a refused
    /// object, or one whose id changed, leaves another's registration alone.
    void OnDestroy() override;

    std::uint32_t m_Identify = 0;

    ORVANE_TYPE(UniqueIDSynchronizer, Engine::Component, m_Identify)
};

} // namespace Orvane
