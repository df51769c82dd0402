#pragma once

#include "engine/math/Matrix.h"
#include "engine/render/DrawCommandBuffer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderState.h"

namespace Orvane::inline Data
{
struct DrawSOData;
}

namespace Orvane
{

/// The play field's instanced renderer. Each frame the draw systems file every visible entity as an element
/// of a draw id; the elements are gathered in batches of at most `BUFFER_LIMIT` per draw id and drawn with
/// the mesh, materials and shadow settings of the draw id's row of `DrawSOConfig`. Main thread only.
///
/// A flush draws and empties every batch of its kind, so nothing is carried into the next frame. Batches are
/// kept and reused until `Clear`, so that a frame's elements cost no allocation.
class DrawManager
{
public:
    static constexpr int BUFFER_LIMIT = 1000;
    static constexpr std::string_view mc_CmdBufferName = "DrawManager";

    /// An instance with a 4-vector of shader data, which the shader reads as "_DrawDatas".
    struct Element
    {
        int drawID = 0;
        Engine::Vector4 drawData;
        Engine::Matrix4 matrix{1.0f};
    };

    /// An instance that is only a matrix.
    struct TinyElement
    {
        int drawID = 0;
        Engine::Matrix4 matrix{1.0f};
    };

    /// A batch of instances with shader data.
    class Buffer : public std::enable_shared_from_this<Buffer>
    {
    public:
        explicit Buffer(int drawID);

        const Engine::PropertyBlock& Property() const { return m_Property; }
        int Count() const { return static_cast<int>(m_Matrices.size()); }
        bool Disposed() const { return m_Disposed; }

        /// False when the batch is full.
        bool AddElement(const Element& element);

        /// Draws what it holds, once the draw table is there, and empties itself in any case.
        void Draw();
        void Clear();

        /// A disposed batch never draws again.
        void Dispose();

    private:
        void DrawWith(const DrawSOData& row);

        bool m_Disposed = false;
        int m_DrawID;
        Engine::PropertyBlock m_Property;
        std::vector<Engine::Vector4> m_DrawDatas;
        std::vector<Engine::Matrix4> m_Matrices;
    };

    /// A batch of matrices only.
    class TinyBuffer : public std::enable_shared_from_this<TinyBuffer>
    {
    public:
        explicit TinyBuffer(int drawID);

        int Count() const { return static_cast<int>(m_Matrices.size()); }

        bool AddElement(const TinyElement& element);
        void Draw();
        void Clear();

    private:
        void DrawWith(const DrawSOData& row);

        int m_DrawID;
        Engine::PropertyBlock m_Property;
        std::vector<Engine::Matrix4> m_Matrices;
    };

    using Buffers = std::vector<std::shared_ptr<Buffer>>;
    using TinyBuffers = std::vector<std::shared_ptr<TinyBuffer>>;

    DrawManager() = delete;

    /// Readies the mesh and material caches, which load the rows marked for preloading.
    static void Initialize();

    /// Releases every mesh and material and drops every batch.
    static void Exit();
    static void Clear();

    /// Starts loading the three tables.
    static void Perch();

    /// Starts loading the meshes and materials of the draw ids.
    static void Preload(std::span<const int> drawIDs);

    /// An element with a draw id below 1 is dropped.
    static void AddDrawElement(const Element& element);
    static void AddDrawTinyElement(const TinyElement& element);

    /// Draw every batch of their kind, and empty them.
    static void DrawBuffers();
    static void DrawTinyBuffers();

    /// Draws the matrices once, with the unique id's property block and the row's own material.
    static void Draw(int drawID, int uniqueID, std::span<const Engine::Matrix4> matrices);

    /// Draws one mesh once, without shadows.
    static void DrawMesh(Engine::Ref<Engine::Mesh> mesh, Engine::Ref<Engine::Material> material,
                         const Engine::Matrix4& matrix, const Engine::PropertyBlock* property);

    /// A command buffer of the draw manager's own, made once by `InitCmdBuffer`; none before or after
    /// `ReleaseCmdBuffer`.
    static void InitCmdBuffer();
    static void ReleaseCmdBuffer();
    static Engine::DrawCommandBuffer* CmdBuffer();

    /// The batches of a draw id, made empty on first use.
    static Buffers& GetBuffer(int drawID);
    static TinyBuffers& GetTinyBuffer(int drawID);
};

} // namespace Orvane
