/*
 * Declares the tables behind the world view: planets, city marks on the flat map, cities and
 * building upgrades. Each table is a pair of a row struct, which names its JSON file and lists its
 * fields for ORVANE_TYPE, and a config struct, which binds the row type and gives the inspector
 * label. The structs hold plain data and do not check ranges or references between tables.
 */
#pragma once

#include "kernel/data/DataSOConfigBase.h"

namespace Orvane::inline Data
{

/// A planet of the world view.
struct StarSOData : DataSOBase
{
    std::string pngUrl;
    std::string modelUrl;

    std::string_view JsonFilename() const override { return "Star"; }

    ORVANE_TYPE(StarSOData, DataSOBase, pngUrl, modelUrl)
};

struct StarSOConfig : DataSOConfigBase<StarSOData>
{
    std::string_view InspectorName() const override { return "星球"; }

    ORVANE_TYPE(StarSOConfig, DataSOConfigBase)
};

/// A city's mark on the flat map.
struct worldview2dcityconfigSOData : DataSOBase
{
    std::string Name;
    int PosX = 0;
    int PosY = 0;
    // Kept as text; the row itself does not check or convert it.
    std::string Color;

    std::string_view JsonFilename() const override { return "worldview2dcityconfig"; }

    ORVANE_TYPE(worldview2dcityconfigSOData, DataSOBase, Name, PosX, PosY, Color)
};

struct worldview2dcityconfigSOConfig : DataSOConfigBase<worldview2dcityconfigSOData>
{
    std::string_view InspectorName() const override { return "worldview2dcityconfig"; }

    ORVANE_TYPE(worldview2dcityconfigSOConfig, DataSOConfigBase)
};

/// A city.
struct tbcfg_citySOData : DataSOBase
{
    int type = 0;
    int download = 0;
    std::string url;
    std::string note;
    int minX = 0;
    int maxX = 0;
    int cntX = 0;
    int minZ = 0;
    int maxZ = 0;
    int cntZ = 0;
    int maxHouse = 0;
    int star = 0;
    int times = 0;
    std::string cityUrl;
    int topId = 0;
    int maxPlayer = 0;
    std::string photoUrl;
    int width = 0;
    int length = 0;

    std::string_view JsonFilename() const override { return "tbcfg_city"; }

    // The list repeats the fields above by name, so renaming or adding one means changing both
    // places.
    ORVANE_TYPE(tbcfg_citySOData, DataSOBase, type, download, url, note, minX, maxX, cntX, minZ, maxZ, cntZ,
                maxHouse, star, times, cityUrl, topId, maxPlayer, photoUrl, width, length)
};

struct tbcfg_citySOConfig : DataSOConfigBase<tbcfg_citySOData>
{
    std::string_view InspectorName() const override { return "城市"; }

    ORVANE_TYPE(tbcfg_citySOConfig, DataSOConfigBase)
};

/// An upgrade of a building.
struct tbcfg_buildingupSOData : DataSOBase
{
    // The spelling is part of the field's name and recurs in the ORVANE_TYPE list, so the two must
    // change together.
    std::string Sencename;
    std::string url;
    int money = 0;
    std::string outView;
    int level = 0;
    int monytype = 0;
    int parkId = 0;
    int type = 0;
    std::string icon;
    // The one list among these fields: a row can hold several entries or none.
    std::vector<std::string> node;
    int buildinglevel = 0;

    std::string_view JsonFilename() const override { return "tbcfg_buildingup"; }

    ORVANE_TYPE(tbcfg_buildingupSOData, DataSOBase, Sencename, url, money, outView, level, monytype, parkId,
                type, icon, node, buildinglevel)
};

struct tbcfg_buildingupSOConfig : DataSOConfigBase<tbcfg_buildingupSOData>
{
    // The label means "building upgrade table".
    std::string_view InspectorName() const override { return "建筑升级表"; }

    ORVANE_TYPE(tbcfg_buildingupSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
