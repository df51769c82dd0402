#pragma once

#include "engine/scene/Component.h"

#include <cstdint>

namespace Orvane
{

/// The identity of a scene object as the element registry sees it; the registry fills it.
class IdentifyStorer final : public Engine::Component
{
public:
    std::int32_t Tag() const { return m_Tag; }
    std::uint32_t UniqueID() const { return m_UniqueID; }
    std::uint32_t VerifyID() const { return m_VerifyID; }

    void Initialize(std::uint32_t uniqueID) { m_UniqueID = uniqueID; }

    void Signature(std::int32_t tag, std::uint32_t uniqueID, std::uint32_t verifyID)
    {
        m_Tag = tag;
        m_UniqueID = uniqueID;
        m_VerifyID = verifyID;
    }

    void SetVerifyID(std::uint32_t verifyID) { m_VerifyID = verifyID; }

    /// The local user's own object.
    bool IsSelf() const { return m_Tag == 0; }

private:
    std::int32_t m_Tag = -1;
    std::uint32_t m_UniqueID = 0;
    std::uint32_t m_VerifyID = 0;

    ORVANE_TYPE(IdentifyStorer, Engine::Component, m_Tag, m_UniqueID, m_VerifyID)
};

} // namespace Orvane
