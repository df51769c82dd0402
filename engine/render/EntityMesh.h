#pragma once

#include "engine/ecs/ComponentType.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <concepts>
#include <vector>

namespace Orvane::Engine
{

/// Draws a mesh at the entity's `LocalToWorld`. The mesh and the material are not
/// owned, and nothing is drawn once either is gone.
struct EntityMesh
{
    Ref<Mesh> mesh;
    Ref<Material> material;
    int subMesh = 0;
    int layer = 0;
    ShadowCasting castShadows = ShadowCasting::Off;
    bool receiveShadows = false;
};

/// The box, in the entity's own space, by which cameras leave it out. Without one, the mesh's bounds count.
struct EntityMeshBounds
{
    Bounds value;
};

/// A component whose `Value`, a float or a vector, an entity mesh can be drawn with.
template <class T>
concept EntityMeshPropertyComponent =
    std::same_as<decltype(T::Value), float> || std::same_as<decltype(T::Value), Vector4>;

/// Binds components to shader properties, so that each entity mesh is drawn with its own value: an entity
/// that has the component gives its `Value`, one that lacks it the material's value. The shader reads the
/// property as a per-instance vertex input, `in vec4`, a float in x. Main thread only.
class EntityMeshProperties
{
public:
    struct Binding
    {
        ComponentType type;
        PropertyID property;
        Vector4 (*read)(const void* value);
    };

    EntityMeshProperties() = delete;

    /// Binding a component again moves it to the new property.
    template <EntityMeshPropertyComponent T>
    static void Bind(PropertyID property)
    {
        Bind({ComponentType::Of<T>(), property, [](const void* value) {
                  const auto& component = *static_cast<const T*>(value);
                  if constexpr (std::same_as<decltype(T::Value), float>)
                      return Vector4(component.Value, 0.0f, 0.0f, 0.0f);
                  else
                      return component.Value;
              }});
    }

    static void Bind(const Binding& binding);
    static std::span<const Binding> All();

    /// What an entity without the component is drawn with.
    static Vector4 DefaultOf(const Material& material, PropertyID property);
};

} // namespace Orvane::Engine
