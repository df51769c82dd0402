#pragma once

#include "engine/math/Vector.h"
#include "kernel/data/DataSOConfigBase.h"

namespace Orvane::inline Data
{

/// A character that can be talked to.
struct NpcChatSOData : DataSOBase
{
    std::string position;
    int angleY = 0;
    std::string prefabName;
    std::string hello;
    std::string functiontxt;
    std::string sceneid;

    std::string_view JsonFilename() const override { return "NpcChat"; }

    ORVANE_TYPE(NpcChatSOData, DataSOBase, position, angleY, prefabName, hello, functiontxt, sceneid)
};

struct NpcChatSOConfig : DataSOConfigBase<NpcChatSOData>
{
    std::string_view InspectorName() const override { return "NPC"; }

    ORVANE_TYPE(NpcChatSOConfig, DataSOConfigBase)
};

/// A portal to another scene.
struct PortalSceneSOData : DataSOBase
{
    Engine::Vector3 position{0.0f, 0.0f, 0.0f};
    int angleY = 0;
    std::string prefabName;
    int sceneid = 0;
    int transferSceneID = 0;
    int manorSceneID = 0;

    std::string_view JsonFilename() const override { return "PortalScene"; }

    ORVANE_TYPE(PortalSceneSOData, DataSOBase, position, angleY, prefabName, sceneid, transferSceneID,
                manorSceneID)
};

struct PortalSceneSOConfig : DataSOConfigBase<PortalSceneSOData>
{
    std::string_view InspectorName() const override { return "传送门"; }

    ORVANE_TYPE(PortalSceneSOConfig, DataSOConfigBase)
};

/// A backdrop of the photo studio.
struct PhotographyBackGroundSOData : DataSOBase
{
    std::string UI;

    std::string_view JsonFilename() const override { return "PhotographyBackGround"; }

    ORVANE_TYPE(PhotographyBackGroundSOData, DataSOBase, UI)
};

struct PhotographyBackGroundSOConfig : DataSOConfigBase<PhotographyBackGroundSOData>
{
    std::string_view InspectorName() const override { return "照相馆背景图"; }

    ORVANE_TYPE(PhotographyBackGroundSOConfig, DataSOConfigBase)
};

/// The index of a scene.
struct SceneIndexSOData : DataSOBase
{
    int Index = 0;

    std::string_view JsonFilename() const override { return "SceneIndexes"; }

    ORVANE_TYPE(SceneIndexSOData, DataSOBase, Index)
};

struct SceneIndexSOConfig : DataSOConfigBase<SceneIndexSOData>
{
    std::string_view InspectorName() const override { return "场景索引"; }

    ORVANE_TYPE(SceneIndexSOConfig, DataSOConfigBase)
};

/// The name of a round.
struct RoundNameSOData : DataSOBase
{
    std::string NameTxt;

    std::string_view JsonFilename() const override { return "RoundName"; }

    ORVANE_TYPE(RoundNameSOData, DataSOBase, NameTxt)
};

struct RoundNameSOConfig : DataSOConfigBase<RoundNameSOData>
{
    std::string_view InspectorName() const override { return "RoundName"; }

    ORVANE_TYPE(RoundNameSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
