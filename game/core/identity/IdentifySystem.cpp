/*
 * Reads and changes the id counters in place through `Generator()`, which is asked on every call
 * and may give null. A counter holds the last id generated, not the next one to hand out, so
 * setting it to an origin makes the following id origin + 1.
 */
#include "game/core/identity/IdentifySystem.h"

#include "engine/base/Numeric.h"
#include "game/core/lifecycle/SharedEntities.h"

namespace Orvane
{

using namespace Engine;

namespace
{

const SharedEntityPart<IDGeneratorComponent> idGenerators{SharedEntity::Static};

} // namespace

void IdentifySystem::Reset()
{
    // Puts both counters back to the component's own defaults.
    if (IDGeneratorComponent* const generator = Generator())
        *generator = {};
}

void IdentifySystem::SetIntNext(std::int32_t origin)
{
    if (IDGeneratorComponent* const generator = Generator())
        generator->intNext = origin;
}

void IdentifySystem::SetUIntNext(std::uint32_t origin)
{
    if (IDGeneratorComponent* const generator = Generator())
        generator->uIntNext = origin;
}

std::int32_t IdentifySystem::GetIntNext() const
{
    const IDGeneratorComponent* const generator = Generator();
    return generator ? generator->intNext : 0;
}

std::uint32_t IdentifySystem::GetUIntNext() const
{
    const IDGeneratorComponent* const generator = Generator();
    return generator ? generator->uIntNext : 0;
}

std::int32_t IdentifySystem::GenerateIntID()
{
    IDGeneratorComponent* const generator = Generator();
    // Steps first, then returns the stored value: after `SetIntNext(41)` this gives 42, and
    // `GetIntNext` then reads 42.
    return generator ? generator->intNext = WrappingAdd(generator->intNext, 1) : 0;
}

std::uint32_t IdentifySystem::GenerateUIntID()
{
    IDGeneratorComponent* const generator = Generator();
    // After 4294967295 comes 0, the same value that a missing generator gives.
    return generator ? generator->uIntNext = WrappingAdd(generator->uIntNext, 1u) : 0;
}

} // namespace Orvane
