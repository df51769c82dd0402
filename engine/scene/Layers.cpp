/*
 * Holds one table of layer names and turns names into indices and bit masks by searching it.
 */
#include "engine/scene/Layers.h"

#include "engine/base/Immortal.h"

#include <algorithm>
#include <array>

namespace Orvane::Engine
{
namespace
{

struct LayerNames
{
    LayerNames()
    {
        names[Layers::mc_Default] = "Default";
        names[Layers::mc_UI] = "UI";
    }

    std::array<std::string, Layers::mc_Count> names;
};

} // namespace

void Layers::SetName(int layer, std::string name)
{
    // A negative layer becomes a huge index, so `at` throws for it too.
    Immortal<LayerNames>().names.at(static_cast<std::size_t>(layer)) = std::move(name);
}

int Layers::IndexOf(std::string_view name)
{
    const auto& names = Immortal<LayerNames>().names;
    const auto found = std::ranges::find(names, name);
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    return name.empty() || found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

std::uint32_t Layers::MaskOf(std::initializer_list<std::string_view> names)
{
    std::uint32_t mask = 0;
    for (const std::string_view name : names)
    {
        // "Default" and "UI" together give 1 | 32 = 33.
        if (const int layer = IndexOf(name); IsValid(layer))
            mask |= 1u << layer;
    }
    return mask;
}

} // namespace Orvane::Engine
