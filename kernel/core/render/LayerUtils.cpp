/*
 * Sets a layer on a whole branch of the scene by recursion, and owns the one table of layer
 * numbers behind the getters.
 */
#include "kernel/core/render/LayerUtils.h"

#include "engine/scene/SceneObject.h"

namespace Orvane
{

using namespace Engine;

void LayerUtils::ChangeLayer(Ref<Transform> parent, int layer)
{
    if (!parent)
        return;
    parent->Owner().SetLayer(layer);
    for (const Ref<Transform>& child : parent->Children())
        ChangeLayer(child, layer);
}

const LayerUtils::LayerIndices& LayerUtils::Indices()
{
    // Built on the first call and never refreshed.
    static const LayerIndices indices;
    return indices;
}

} // namespace Orvane
