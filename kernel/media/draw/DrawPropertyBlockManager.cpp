/*
 * Pairs a loaded shared material with a property block per unique id, kept in a map that fills on
 * demand. Materials come from MaterialManager, which starts a load when one is not there yet, so
 * callers ask again later. The map owns the blocks, and pointers handed out dangle after Clear.
 */
#include "kernel/media/draw/DrawPropertyBlockManager.h"

#include "engine/base/Immortal.h"
#include "kernel/media/draw/MaterialManager.h"

#include <map>

namespace Orvane
{

using namespace Engine;

namespace
{

struct BlockState
{
    std::map<int, std::unique_ptr<PropertyBlock>> blocks;
};

PropertyBlock& BlockOf(int uniqueID)
{
    auto& block = Immortal<BlockState>().blocks[uniqueID];
    if (!block)
        block = std::make_unique<PropertyBlock>();
    return *block;
}

} // namespace

bool DrawPropertyBlockManager::Get(int uniqueID, int materialID, Ref<Material>& material,
                                   PropertyBlock*& property)
{
    material = {};
    property = nullptr;
    if (uniqueID <= 0 || !MaterialManager::Get(materialID, material))
        return false;

    property = &BlockOf(uniqueID);
    return true;
}

bool DrawPropertyBlockManager::GetProperty(int uniqueID, PropertyBlock*& property)
{
    property = nullptr;
    if (uniqueID <= 0)
        return false;

    // Uses find, since operator[] would leave a null entry for an id that only asked.
    auto& blocks = Immortal<BlockState>().blocks;
    if (const auto found = blocks.find(uniqueID); found != blocks.end())
        property = found->second.get();
    return property != nullptr;
}

void DrawPropertyBlockManager::AsyncGet(int uniqueID, int materialID, const Found& callback)
{
    Ref<Material> material;
    // A material that is not there gets its load started by Get, but the callback is not kept for
    // its arrival.
    if (uniqueID > 0 && callback && MaterialManager::Get(materialID, material))
        callback(material, &BlockOf(uniqueID));
}

void DrawPropertyBlockManager::Clear()
{
    Immortal<BlockState>().blocks.clear();
}

} // namespace Orvane
