#pragma once

#include "engine/scene/Component.h"

namespace Orvane
{

/// Asks for a guide a few frames after its object first runs; once in the object's life.
class GuideTrigger final : public Engine::Component
{
private:
    void OnStart() override;

    bool m_Force = false;
    int m_GuideID = 0;
    int m_DelayFrame = 3;

    ORVANE_TYPE(GuideTrigger, Engine::Component, m_Force, m_GuideID, m_DelayFrame)
};

/// Asks for a chain of guides to be resumed a few frames after its object first runs; once in its life.
class GuideContinueTrigger final : public Engine::Component
{
private:
    void OnStart() override;

    int m_Affiliation = 0;
    int m_DelayFrame = 1;

    ORVANE_TYPE(GuideContinueTrigger, Engine::Component, m_Affiliation, m_DelayFrame)
};

} // namespace Orvane
