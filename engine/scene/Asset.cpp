/*
 * Makes assets from a runtime type and sees that the destroy hook of an asset runs once.
 */
#include "engine/scene/Asset.h"

#include "engine/base/Console.h"

namespace Orvane::Engine
{

Ref<Asset> Asset::Create(const Type& type)
{
    std::unique_ptr<Asset> asset = type.Create<Asset>();
    return asset ? &Adopt(std::move(asset)) : nullptr;
}

void Asset::Dismantle()
{
    // Set before the hook runs, so an asset destroyed again by its own hook skips it.
    if (!std::exchange(m_Dismantled, true))
        RunGuarded(&Asset::OnDestroy, this);
}

template const Type& TypeOf<Asset>();
template const Type& TypeOf<DataAsset>();

} // namespace Orvane::Engine
