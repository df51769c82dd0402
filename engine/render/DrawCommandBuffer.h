#pragma once

#include "engine/render/Graphics.h"

#include <string>
#include <vector>

namespace Orvane::Engine
{

/// A named list of draws that is recorded once and issued in any frame, as often as wanted. Each draw keeps
/// its own copy of the matrices and the properties; a draw whose mesh or material is gone by then is left
/// out. Main thread only.
class DrawCommandBuffer
{
public:
    explicit DrawCommandBuffer(std::string name) : m_Name(std::move(name)) {}

    const std::string& Name() const { return m_Name; }
    int Size() const { return static_cast<int>(m_Draws.size()); }

    void DrawMesh(const Mesh& mesh, const Material& material, const Matrix4& matrix,
                  const PropertyBlock* properties = nullptr, const DrawSettings& settings = {});
    void DrawMeshInstanced(const Mesh& mesh, const Material& material, std::span<const Matrix4> matrices,
                           const PropertyBlock* properties = nullptr, const DrawSettings& settings = {});

    void Clear() { m_Draws.clear(); }

    /// Issues the recorded draws for the frame that is being built, in recording order.
    void Execute() const;

private:
    struct Draw
    {
        Ref<Mesh> mesh;
        Ref<Material> material;
        std::vector<Matrix4> matrices;
        std::optional<PropertyBlock> properties;
        DrawSettings settings;
    };

    std::string m_Name;
    std::vector<Draw> m_Draws;
};

} // namespace Orvane::Engine
