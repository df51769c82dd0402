#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace Orvane
{

/// Carries the parameter sets of the rim-light and the emission effect. The sets of all managers are looked
/// up together, and destroying any manager drops them all.
class ShaderDataManager final : public Engine::Component
{
public:
    struct FresnelData
    {
        int dataID = 0;
        Engine::Vector3 param{};
        Engine::Color color{};

        ORVANE_TYPE(FresnelData, void, dataID, param, color)
    };

    struct EmissionData
    {
        int dataID = 0;
        Engine::Ref<Engine::Texture> emissionMap;
        Engine::Color emissionColor{};

        ORVANE_TYPE(EmissionData, void, dataID, emissionMap, emissionColor)
    };

    /// That of the newest manager; 1 when it is gone.
    static float GetFresnelDuration();

    /// Null, with an error, for an unknown id.
    static std::shared_ptr<const FresnelData> GetFresnelData(int dataID);
    static std::shared_ptr<const EmissionData> GetEmissionData(int dataID);

private:
    static constexpr float mc_DefaultDuration = 1.0f;

    void OnCreate() override;
    void OnDestroy() override;

    float m_FresnelDuration = mc_DefaultDuration;
    std::vector<FresnelData> m_FresnelDatas;
    std::vector<EmissionData> m_EmissionDatas;

    ORVANE_TYPE(ShaderDataManager, Engine::Component, m_FresnelDuration, m_FresnelDatas, m_EmissionDatas)
};

} // namespace Orvane
