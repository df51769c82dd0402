/*
 * A component whose static method adds 100, and whose creation adds its weight, to a Tally shared
 * with the program that loads it.
 */
#include "engine/base/Immortal.h"
#include "engine/scene/SceneObject.h"
#include "tests/engine/scene/Tally.h"

namespace Orvane
{

class Visitor final : public Engine::Component
{
    static void Enter() { Engine::Immortal<Tests::Tally>().count += 100; }
    void OnCreate() override { Engine::Immortal<Tests::Tally>().count += m_Weight; }

    int m_Weight = 0;

    ORVANE_TYPE(Visitor, Engine::Component, m_Weight)
    ORVANE_METHODS(Enter)
};

} // namespace Orvane
