/*
 * Bends hair meshes so that they follow the shape of a head. Initialising reads template anchor
 * points and remembers, for each, the index of the nearest vertex on the unbaked head mesh.
 * Setting a hair gives its renderers private mesh copies and stores their unbent positions. Each
 * fit bakes the head, pairs every usable anchor with the present place of its vertex, and warps
 * the stored positions in head space. The head must be set before the hair, since no hair meshes
 * are collected without one.
 */
#include "kernel/media/avatar/CharacterHairAdaptor.h"

#include "engine/content/Resources.h"
#include "engine/content/TextAsset.h"
#include "engine/scene/SceneObject.h"
#include "kernel/core/log/LogManager.h"

#include <charconv>
#include <sstream>

namespace Orvane
{
using namespace Engine;

namespace
{

// Splits at every single space, so two spaces in a row give an empty token: "v  1 2 3" becomes
// "v", "", "1", "2", "3". The views point into the given line and live no longer than its text.
std::vector<std::string_view> Tokens(std::string_view line)
{
    std::vector<std::string_view> tokens;
    std::size_t start = 0;
    while (start <= line.size())
    {
        const std::size_t end = std::min(line.find(' ', start), line.size());
        tokens.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return tokens;
}

std::optional<float> Number(std::string_view token)
{
    float value = 0.0f;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    // The whole token has to be a number, so "1.5x" and an empty token both give nothing.
    if (error != std::errc() || end != token.data() + token.size())
        return std::nullopt;
    return value;
}

std::string_view TrimLine(std::string_view text)
{
    // The carriage return is trimmed as well; otherwise the last number of a line with Windows
    // line ends would fail to parse.
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

} // namespace

std::vector<Vector3> ReadVertexLines(std::string_view text)
{
    std::vector<Vector3> points;
    std::size_t start = 0;
    while (start < text.size())
    {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::vector<std::string_view> tokens = Tokens(TrimLine(text.substr(start, end - start)));
        start = end + 1;
        // The first token must be exactly "v", which passes over normals, texture coordinates and
        // faces. Tokens after the third number are ignored.
        if (tokens.size() < 4 || tokens[0] != "v")
            continue;
        const auto x = Number(tokens[1]);
        const auto y = Number(tokens[2]);
        const auto z = Number(tokens[3]);
        // One unreadable number drops the whole line. "v 1 2 3" gives the point (-1, 2, 3).
        if (x && y && z)
            points.emplace_back(-*x, *y, *z);
    }
    return points;
}

void CharacterHairAdaptor::InitData(Gender gender, Ref<SkinnedMeshRenderer> headRenderer)
{
    // Any gender other than male, unknown included, uses the female anchors.
    const Ref<TextAsset> anchors =
        Resources::Load<TextAsset>(gender == Gender::Male ? MaleHairAnchorText : FemaleHairAnchorText);
    m_TemplateHairAnchors = anchors ? ReadVertexLines(anchors->Text()) : std::vector<Vector3>{};
    m_TemplateAnchorIndices.assign(m_TemplateHairAnchors.size(), 0);
    m_OriginalHairVertices.clear();
    // Reset so that the setter below does not return early when given the same renderer again; the
    // new anchors need their indices found anew.
    m_HeadRenderer = nullptr;
    SetHeadRenderer(headRenderer);
}

void CharacterHairAdaptor::SetHeadRenderer(Ref<SkinnedMeshRenderer> renderer)
{
    if (renderer == m_HeadRenderer)
        return;
    m_HeadRenderer = renderer;
    FindAnchorIndices();
}

void CharacterHairAdaptor::FindAnchorIndices()
{
    if (!m_HeadRenderer || !m_HeadRenderer->sharedMesh || !m_HeadRenderer->sharedMesh->IsReadable())
        return;
    const KdTree3 tree(m_HeadRenderer->sharedMesh->Data().positions);
    // Only the vertex index is kept, not the position, so that a later fit can ask where that same
    // vertex has moved to.
    for (std::size_t anchor = 0; anchor < m_TemplateHairAnchors.size(); ++anchor)
    {
        if (const auto nearest = tree.Nearest(m_TemplateHairAnchors[anchor]))
            m_TemplateAnchorIndices[anchor] = *nearest;
        else
            LogManager::Error(fmt::format("No Found {0}", -1));
    }
}

void CharacterHairAdaptor::SetTargetHair(Ref<SceneObject> hair)
{
    // Setting the same hair again does nothing; a refit after a head change goes through
    // UpdateHairMesh.
    if (hair == m_TargetHair)
        return;
    m_TargetHair = hair;
    BindHair();
    Absorption();
}

void CharacterHairAdaptor::BindHair()
{
    m_HairRenderers.clear();
    m_OriginalHairVertices.clear();
    if (!m_TargetHair || !m_HeadRenderer)
        return;
    for (const Ref<SkinnedMeshRenderer>& renderer :
         m_TargetHair->GetComponentsInChildren<SkinnedMeshRenderer>())
    {
        if (!renderer->sharedMesh || !renderer->sharedMesh->IsReadable())
            continue;
        // A copy, so that the shared asset is never changed.
        renderer->sharedMesh = Asset::Create<Mesh>(renderer->sharedMesh->Data());
        m_HairRenderers.push_back(renderer);
        // Every fit starts from these unbent positions. Starting from the mesh's current ones
        // would add each warp to the one before.
        m_OriginalHairVertices.push_back(renderer->sharedMesh->Data().positions);
    }
}

void CharacterHairAdaptor::UpdateHairMesh()
{
    if (m_HeadRenderer && m_TargetHair)
        Absorption();
}

void CharacterHairAdaptor::Absorption()
{
    if (!m_HeadRenderer || !m_TargetHair || m_HairRenderers.empty())
        return;
    MeshData head;
    // Baking gives the head's vertices as currently deformed, whereas the shared mesh holds only
    // the undeformed shape.
    m_HeadRenderer->BakeMesh(head);
    std::vector<Vector3> sources;
    std::vector<Vector3> targets;
    for (std::size_t anchor = 0; anchor < m_TemplateHairAnchors.size(); ++anchor)
    {
        const auto index = static_cast<std::size_t>(m_TemplateAnchorIndices[anchor]);
        // An anchor whose index lies beyond the baked mesh is left out of both lists, so that
        // sources and targets stay paired.
        if (index < head.positions.size())
        {
            sources.push_back(m_TemplateHairAnchors[anchor]);
            targets.push_back(head.positions[index]);
        }
    }
    // When the fit fails, the hair keeps the shape it had.
    if (!m_RBFDeformation.Fit(sources, targets))
        return LogManager::Error("CharacterHairAdaptor cannot fit the hair anchors");

    const Matrix4 headToWorld = m_HeadRenderer->GetTransform().LocalToWorld();
    const Matrix4 worldToHead = m_HeadRenderer->GetTransform().WorldToLocal();
    for (std::size_t index = 0; index < m_HairRenderers.size(); ++index)
    {
        const Ref<SkinnedMeshRenderer>& renderer = m_HairRenderers[index];
        // Inactive hair is skipped and keeps its last shape until a fit runs while it is active.
        if (!renderer || !renderer->Owner().IsActiveInHierarchy())
            continue;
        // The warp is defined in head space, so vertices go there and back. With the head at x 2
        // and the hair at x 5, neither turned nor scaled, a vertex at 1 is at 6 in the world and 4
        // in the head; warped to 4.5, it returns as 1.5.
        const Matrix4 toHead = worldToHead * renderer->GetTransform().LocalToWorld();
        const Matrix4 fromHead = renderer->GetTransform().WorldToLocal() * headToWorld;
        std::vector<Vector3> moved;
        for (const Vector3& vertex : m_OriginalHairVertices[index])
        {
            const Vector3 inHead = Vector3(toHead * Vector4(vertex, 1.0f));
            moved.push_back(Vector3(fromHead * Vector4(m_RBFDeformation.Deform(inHead), 1.0f)));
        }
        renderer->sharedMesh->Edit().positions = std::move(moved);
    }
}

void CharacterHairAdaptor::OnDestroy()
{
    m_OriginalHairVertices.clear();
    m_HairRenderers.clear();
    m_HeadRenderer = nullptr;
    m_TargetHair = nullptr;
    m_TemplateHairAnchors.clear();
    m_TemplateAnchorIndices.clear();
}

} // namespace Orvane
