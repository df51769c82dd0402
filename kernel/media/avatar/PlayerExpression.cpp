/*
 * Keeps one shared table of clips that asynchronous loads fill. Initialize starts a load for each
 * usable row, each successful load adds its clip and handle, and Exit empties the table and
 * releases the handles. Until its load has finished, an id gives null from GetClip.
 */
#include "kernel/media/avatar/PlayerExpression.h"

#include "engine/base/Immortal.h"
#include "engine/base/OrderedMap.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/FaceExpressionSOConfig.h"

namespace Orvane
{
using namespace Engine;

namespace
{

struct Expressions
{
    OrderedMap<int, Ref<AnimationClip>> emotions;
    std::vector<AssetHandle<AnimationClip>> handles;
    /// Changes with each `Exit`, so that loads begun before it give their clips back.
    int generation = 0;
};

Expressions& State()
{
    return Immortal<Expressions>();
}

} // namespace

void PlayerExpression::Initialize()
{
    const auto* table = DataSOManager::Get<FaceExpressionSOConfig>();
    if (!table)
        return;
    const int generation = State().generation;
    for (const std::shared_ptr<FaceExpressionSOData>& row : table->datas)
    {
        if (!row || !row->valid || row->assetKey.empty())
            continue;
        const int id = row->id;
        AddressManager::LoadAssetAsync<AnimationClip>(
            row->assetKey,
            [id, generation](Ref<AnimationClip> clip, const AssetHandle<AnimationClip>& handle) {
                Expressions& state = State();
                // A load begun at generation 0 that ends after Exit has raised it to 1 is released
                // here and does not enter the emptied table.
                if (!clip || state.generation != generation)
                    return handle.Release();
                state.emotions[id] = clip;
                state.handles.push_back(handle);
            });
    }
}

void PlayerExpression::Exit()
{
    Expressions& state = State();
    ++state.generation;
    state.emotions.clear();
    // The list is taken out first, so the state is already empty while the releases run.
    for (const auto& handle : std::exchange(state.handles, {}))
        handle.Release();
}

Ref<AnimationClip> PlayerExpression::GetClip(int id)
{
    const auto found = State().emotions.find(id);
    return found == State().emotions.end() ? nullptr : found->second;
}

} // namespace Orvane
