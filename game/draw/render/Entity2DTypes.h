#pragma once

#include "engine/render/EntityMesh.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Orvane
{

/// The whole-number size of a 2D entity's quad. The null key is (0, 0).
struct Entity2DKey
{
    std::int32_t width = 0;
    std::int32_t height = 0;

    /// At least one wide and above zero high.
    bool IsValid() const { return width >= 1 && height > 0; }

    /// "-(width,height)".
    std::string Log() const;

    bool operator==(const Entity2DKey&) const = default;
};

/// How the 2D entities and their bars are drawn: all of them share these settings.
struct RenderMeshDescription
{
    int layer = 0;
    Engine::ShadowCasting castShadows = Engine::ShadowCasting::Off;
    bool receiveShadows = false;

    /// The entity mesh of `mesh` in `material` with these settings.
    Engine::EntityMesh Make(Engine::Ref<Engine::Mesh> mesh, Engine::Ref<Engine::Material> material) const
    {
        return {.mesh = mesh,
                .material = material,
                .subMesh = 0,
                .layer = layer,
                .castShadows = castShadows,
                .receiveShadows = receiveShadows};
    }
};

} // namespace Orvane

template <>
struct std::hash<Orvane::Entity2DKey>
{
    std::size_t operator()(const Orvane::Entity2DKey& key) const noexcept
    {
        const std::uint32_t sum =
            static_cast<std::uint32_t>(key.width) + static_cast<std::uint32_t>(key.height);
        return sum;
    }
};
