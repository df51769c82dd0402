#include "kernel/media/draw/DrawManager.h"

#include "engine/base/Immortal.h"
#include "engine/base/OrderedMap.h"
#include "engine/render/DrawCommandBuffer.h"
#include "engine/render/Graphics.h"
#include "kernel/core/render/ShaderUtils.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/DrawSOConfig.h"
#include "kernel/data/tables/MaterialSOConfig.h"
#include "kernel/data/tables/MeshesSOConfig.h"
#include "kernel/media/draw/DrawPropertyBlockManager.h"
#include "kernel/media/draw/MaterialManager.h"
#include "kernel/media/draw/MeshManager.h"

#include <utility>

namespace Orvane
{

using namespace Engine;

namespace
{

/// The batches of a draw id, and the first of them that may have room: batches fill in order, so those before
/// it are full, unless a flush or a caller has emptied them since.
template <class Batches>
struct Filing
{
    Batches batches;
    std::size_t filling = 0;
};

/// The filings by draw id, with the last one asked for at hand: the elements of a frame come in long runs of
/// one draw id.
template <class Batches>
struct Filings
{
    OrderedMap<int, Filing<Batches>> byID;
    int lastID = 0;
    Filing<Batches>* last = nullptr; ///< That of `lastID`; entries keep their place until they are erased.

    Filing<Batches>& operator[](int drawID)
    {
        if (!last || drawID != lastID)
        {
            last = &byID[drawID];
            lastID = drawID;
        }
        return *last;
    }

    OrderedMap<int, Filing<Batches>> Take()
    {
        last = nullptr;
        return std::exchange(byID, {});
    }
};

struct DrawState
{
    Filings<DrawManager::Buffers> buffers;
    Filings<DrawManager::TinyBuffers> tinyBuffers;
    std::unique_ptr<DrawCommandBuffer> commands;
};

DrawState& State()
{
    return Immortal<DrawState>();
}

/// What one batch hands to the engine's instanced draw.
struct Batch
{
    std::vector<Matrix4>& matrices;
    PropertyBlock& property;
    std::span<const Vector4> drawDatas; ///< Empty for matrices only.
    bool withDrawDatas = false;
    /// The batch is emptied right after it draws, so its last draw may take the matrices and the property
    /// arrays rather than copy them: a thousand instances are 80 kB.
    bool isEmptied = false;
};

void DrawSubMesh(const Mesh& mesh, int subMesh, int matID, const DrawSOData& row, const Batch& batch,
                 bool isLast)
{
    Ref<Material> material;
    if (matID < 0 || !MaterialManager::Get(matID, material))
        return;

    if (batch.withDrawDatas)
        batch.property.SetVectorArray(ShaderUtils::DrawDatas, batch.drawDatas);
    const DrawSettings settings{
        .subMesh = subMesh, .castShadows = row.castShadows, .receiveShadows = row.receiveShadows};
    if (isLast && batch.isEmptied)
        Graphics::DrawInstanced(mesh, *material, std::move(batch.matrices), std::move(batch.property),
                                settings);
    else
        Graphics::DrawInstanced(mesh, *material, std::span<const Matrix4>(batch.matrices), &batch.property,
                                settings);
}

void DrawSingle(const Mesh& mesh, int matID, const DrawSOData& row, const Batch& batch)
{
    DrawSubMesh(mesh, 0, matID, row, batch, true);
}

/// Entry i of the materials belongs to sub-mesh i, also past one that is left out.
void DrawMulti(const Mesh& mesh, const std::vector<int>& matIDs, const DrawSOData& row, const Batch& batch)
{
    for (std::size_t subMesh = 0; subMesh < matIDs.size(); ++subMesh)
        DrawSubMesh(mesh, static_cast<int>(subMesh), matIDs[subMesh], row, batch,
                    subMesh + 1 == matIDs.size());
}

void DrawRow(const DrawSOData& row, const Batch& batch)
{
    if (batch.matrices.empty())
        return;

    Ref<Mesh> mesh;
    if (!MeshManager::Get(row.meshID, mesh))
        return;

    if (row.multiMats)
        DrawMulti(*mesh, row.matIDs, row, batch);
    else
        DrawSingle(*mesh, row.matID, row, batch);
}

/// Calls `draw` with the row of the draw id once the table is there, while its owner lives.
template <class Owner>
void WithRow(int drawID, std::weak_ptr<Owner> weak, void (Owner::*draw)(const DrawSOData&))
{
    DataSOManager::AsyncGet<DrawSOConfig>([weak, drawID, draw](const DrawSOConfig& table) {
        const auto alive = weak.lock();
        if (const DrawSOData* const row = alive ? table.Get(drawID) : nullptr)
            ((*alive).*draw)(*row);
    });
}

/// Into the first batch with room, as a walk from the first batch would find it, but without the walk over
/// the full ones: the frame's cost grows with its elements only.
template <class Batches, class Element>
void File(Filing<Batches>& filing, int drawID, const Element& element)
{
    Batches& batches = filing.batches;
    std::size_t& next = filing.filling;
    if (next > batches.size() || (next > 0 && batches[next - 1]->Count() < DrawManager::BUFFER_LIMIT))
        next = 0;
    for (; next < batches.size(); ++next)
    {
        if (batches[next]->AddElement(element))
            return;
    }
    using BatchType = typename Batches::value_type::element_type;
    batches.emplace_back(std::make_shared<BatchType>(drawID))->AddElement(element);
}

} // namespace

DrawManager::Buffer::Buffer(int drawID) : m_DrawID(drawID)
{
    m_DrawDatas.reserve(BUFFER_LIMIT);
    m_Matrices.reserve(BUFFER_LIMIT);
}

bool DrawManager::Buffer::AddElement(const Element& element)
{
    if (Count() >= BUFFER_LIMIT)
        return false;

    m_DrawDatas.push_back(element.drawData);
    m_Matrices.push_back(element.matrix);
    return true;
}

void DrawManager::Buffer::Draw()
{
    if (!m_Disposed && m_DrawID > 0 && Count() > 0)
    {
        if (const DrawSOConfig* const table = DataSOManager::Cached<DrawSOConfig>())
        {
            if (const DrawSOData* const row = table->Get(m_DrawID))
            {
                // The batch is emptied right after, so its data goes to the draws rather than copies of it.
                // Set once, the data serves every sub-mesh as setting it again for each would.
                m_Property.SetVectorArray(ShaderUtils::DrawDatas, std::move(m_DrawDatas));
                DrawRow(*row, {m_Matrices, m_Property, {}, false, true});
            }
        }
        else
        {
            // A completion after `Clear` finds the batch gone or disposed.
            WithRow(m_DrawID, weak_from_this(), &Buffer::DrawWith);
        }
    }
    Clear();
}

void DrawManager::Buffer::DrawWith(const DrawSOData& row)
{
    if (!m_Disposed)
        DrawRow(row, {m_Matrices, m_Property, m_DrawDatas, true});
}

void DrawManager::Buffer::Clear()
{
    m_Property.Clear();
    m_DrawDatas.clear();
    m_Matrices.clear();
    // A draw may have taken the matrices and the data and left the memory of smaller ones.
    m_DrawDatas.reserve(BUFFER_LIMIT);
    m_Matrices.reserve(BUFFER_LIMIT);
}

void DrawManager::Buffer::Dispose()
{
    if (m_Disposed)
        return;
    Clear();
    m_Disposed = true;
}

DrawManager::TinyBuffer::TinyBuffer(int drawID) : m_DrawID(drawID)
{
    m_Matrices.reserve(BUFFER_LIMIT);
}

bool DrawManager::TinyBuffer::AddElement(const TinyElement& element)
{
    if (Count() >= BUFFER_LIMIT)
        return false;

    m_Matrices.push_back(element.matrix);
    return true;
}

void DrawManager::TinyBuffer::Draw()
{
    if (m_DrawID > 0 && Count() > 0)
    {
        if (const DrawSOConfig* const table = DataSOManager::Cached<DrawSOConfig>())
        {
            if (const DrawSOData* const row = table->Get(m_DrawID))
            {
                m_Property.Clear();
                DrawRow(*row, {m_Matrices, m_Property, {}, false, true});
            }
        }
        else
        {
            WithRow(m_DrawID, weak_from_this(), &TinyBuffer::DrawWith);
        }
    }
    Clear();
}

void DrawManager::TinyBuffer::DrawWith(const DrawSOData& row)
{
    m_Property.Clear();
    DrawRow(row, {m_Matrices, m_Property, {}, false});
}

void DrawManager::TinyBuffer::Clear()
{
    m_Property.Clear();
    m_Matrices.clear();
    m_Matrices.reserve(BUFFER_LIMIT);
}

void DrawManager::Initialize()
{
    MeshManager::Initialize();
    MaterialManager::Initialize();
}

void DrawManager::Exit()
{
    MeshManager::Exit();
    MaterialManager::Exit();
    Clear();
}

void DrawManager::InitCmdBuffer()
{
    if (!State().commands)
        State().commands = std::make_unique<DrawCommandBuffer>(std::string(mc_CmdBufferName));
}

void DrawManager::ReleaseCmdBuffer()
{
    State().commands.reset();
}

DrawCommandBuffer* DrawManager::CmdBuffer()
{
    return State().commands.get();
}

void DrawManager::Clear()
{
    for (const auto& [drawID, filing] : State().buffers.Take())
    {
        for (const auto& batch : filing.batches)
            batch->Dispose();
    }
    for (const auto& [drawID, filing] : State().tinyBuffers.Take())
    {
        for (const auto& batch : filing.batches)
            batch->Clear();
    }
}

void DrawManager::Perch()
{
    DataSOManager::Perch<DrawSOConfig>();
    DataSOManager::Perch<MeshesSOConfig>();
    DataSOManager::Perch<MaterialSOConfig>();
}

void DrawManager::Preload(std::span<const int> drawIDs)
{
    if (drawIDs.empty())
        return;

    DataSOManager::AsyncGet<DrawSOConfig>(
        [ids = std::vector<int>(drawIDs.begin(), drawIDs.end())](const DrawSOConfig& table) {
            for (const int drawID : ids)
            {
                const DrawSOData* const row = drawID >= 1 ? table.Get(drawID) : nullptr;
                if (!row)
                    continue;
                MeshManager::Preload(row->meshID);
                if (row->multiMats)
                    MaterialManager::Preload(row->matIDs);
                else
                    MaterialManager::Preload(row->matID);
            }
        });
}

void DrawManager::AddDrawElement(const Element& element)
{
    if (element.drawID >= 1)
        File(State().buffers[element.drawID], element.drawID, element);
}

void DrawManager::AddDrawTinyElement(const TinyElement& element)
{
    if (element.drawID >= 1)
        File(State().tinyBuffers[element.drawID], element.drawID, element);
}

void DrawManager::DrawBuffers()
{
    for (auto& [drawID, filing] : State().buffers.byID)
    {
        for (const auto& batch : filing.batches)
            batch->Draw();
    }
}

void DrawManager::DrawTinyBuffers()
{
    for (auto& [drawID, filing] : State().tinyBuffers.byID)
    {
        for (const auto& batch : filing.batches)
            batch->Draw();
    }
}

void DrawManager::Draw(int drawID, int uniqueID, std::span<const Matrix4> matrices)
{
    if (drawID <= 0 || uniqueID <= 0)
        return;

    // The caller's array may be gone when the table arrives later.
    DataSOManager::AsyncGet<DrawSOConfig>([drawID, uniqueID,
                                           copy = std::vector<Matrix4>(matrices.begin(), matrices.end())](
                                              const DrawSOConfig& table) {
        const DrawSOData* const row = table.Get(drawID);
        Ref<Mesh> mesh;
        if (!row || !MeshManager::Get(row->meshID, mesh))
            return;

        Ref<Material> material;
        PropertyBlock* property = nullptr;
        if (!DrawPropertyBlockManager::Get(uniqueID, row->matID, material, property))
            return;

        const DrawSettings settings{.castShadows = row->castShadows, .receiveShadows = row->receiveShadows};
        Graphics::DrawInstanced(*mesh, *material, copy, property, settings);
    });
}

void DrawManager::DrawMesh(Ref<Mesh> mesh, Ref<Material> material, const Matrix4& matrix,
                           const PropertyBlock* property)
{
    if (mesh && material && property)
        Graphics::DrawMesh(*mesh, *material, matrix, property);
}

DrawManager::Buffers& DrawManager::GetBuffer(int drawID)
{
    return State().buffers[drawID].batches;
}

DrawManager::TinyBuffers& DrawManager::GetTinyBuffer(int drawID)
{
    return State().tinyBuffers[drawID].batches;
}

} // namespace Orvane
