/*
 * Marks the cloth built and counts builds, once `Initialize` has run.
 */
#include "engine/physics/Cloth.h"

namespace Orvane::Engine
{

void Cloth::BuildAndRun()
{
    if (!m_Initialized)
        return;
    m_Built = true;
    ++m_Builds;
}

} // namespace Orvane::Engine
