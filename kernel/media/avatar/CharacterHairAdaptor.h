#pragma once

#include "engine/math/PointFitting.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Component.h"
#include "kernel/data/tables/AvatarTypes.h"

#include <string_view>
#include <vector>

namespace Orvane
{

/// The points of the vertex lines of a mesh text ("v x y z"), with x mirrored, in file order.
std::vector<Engine::Vector3> ReadVertexLines(std::string_view text);

/// Fits a hair model to the current shape of the head: a thin-plate-spline warp carries the template's hair
/// anchors onto the head vertices nearest to them, and bends the hair's meshes with it.
class CharacterHairAdaptor final : public Engine::Component
{
public:
    static constexpr char MaleHairAnchorText[] = "hair_anchor_male";
    static constexpr char FemaleHairAnchorText[] = "hair_anchor_female";

    /// Reads the anchors of the gender's built-in resource and finds their vertices on the head.
    void InitData(Gender gender, Engine::Ref<Engine::SkinnedMeshRenderer> headRenderer);
    void ChangeHair(Engine::Ref<Engine::SceneObject> hair) { SetTargetHair(hair); }
    /// Fits the current hair again, after the head's shape changed.
    void UpdateHairMesh();

    Engine::Ref<Engine::SkinnedMeshRenderer> HeadRenderer() const { return m_HeadRenderer; }
    void SetHeadRenderer(Engine::Ref<Engine::SkinnedMeshRenderer> renderer);
    Engine::Ref<Engine::SceneObject> TargetHair() const { return m_TargetHair; }
    void SetTargetHair(Engine::Ref<Engine::SceneObject> hair);

private:
    void OnDestroy() override;
    void FindAnchorIndices();
    void BindHair();
    void Absorption();

    Engine::ThinPlateSpline m_RBFDeformation{0.001};
    std::vector<Engine::Vector3> m_TemplateHairAnchors;
    std::vector<int> m_TemplateAnchorIndices;
    std::vector<Engine::Ref<Engine::SkinnedMeshRenderer>> m_HairRenderers;
    std::vector<std::vector<Engine::Vector3>> m_OriginalHairVertices;
    Engine::Ref<Engine::SkinnedMeshRenderer> m_HeadRenderer;
    Engine::Ref<Engine::SceneObject> m_TargetHair;

    ORVANE_TYPE(CharacterHairAdaptor, Engine::Component)
};

} // namespace Orvane
