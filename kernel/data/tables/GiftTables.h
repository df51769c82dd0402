#pragma once

#include "kernel/data/DataSOConfigBase.h"

namespace Orvane::inline Data
{

/// A reward that can be given in the square.
struct SquareRewardSOData : DataSOBase
{
    std::string nameID;
    std::string assetIcon;
    int hot = 0;
    int price = 0;
    std::vector<std::string> rewardNum;

    std::string_view JsonFilename() const override { return "SquareReward"; }

    ORVANE_TYPE(SquareRewardSOData, DataSOBase, nameID, assetIcon, hot, price, rewardNum)
};

struct SquareRewardSOConfig : DataSOConfigBase<SquareRewardSOData>
{
    std::string_view InspectorName() const override { return "广场礼物打赏"; }

    ORVANE_TYPE(SquareRewardSOConfig, DataSOConfigBase)
};

/// A gift.
struct tbcfg_giftSOData : DataSOBase
{
    std::string giftName;
    int coinType = 0;
    int price = 0;
    std::string icon;
    std::string effect;
    std::string effectRecipient;
    std::string effectPos;
    std::string Item;
    std::string act;
    std::string videoEffect;
    std::string poostlimit;
    std::string cornerName;
    std::vector<std::string> GiftCount;

    std::string_view JsonFilename() const override { return "tbcfg_gift"; }

    ORVANE_TYPE(tbcfg_giftSOData, DataSOBase, giftName, coinType, price, icon, effect, effectRecipient,
                effectPos, Item, act, videoEffect, poostlimit, cornerName, GiftCount)
};

struct tbcfg_giftSOConfig : DataSOConfigBase<tbcfg_giftSOData>
{
    std::string_view InspectorName() const override { return "礼物"; }

    ORVANE_TYPE(tbcfg_giftSOConfig, DataSOConfigBase)
};

/// A gift in the collection.
struct tbcfg_gift_showSOData : DataSOBase
{
    std::string giftName;
    std::string icon;
    int count = 0;
    int state = 0;

    std::string_view JsonFilename() const override { return "tbcfg_gift_show"; }

    ORVANE_TYPE(tbcfg_gift_showSOData, DataSOBase, giftName, icon, count, state)
};

struct tbcfg_gift_showSOConfig : DataSOConfigBase<tbcfg_gift_showSOData>
{
    std::string_view InspectorName() const override { return "礼物藏品"; }

    ORVANE_TYPE(tbcfg_gift_showSOConfig, DataSOConfigBase)
};

/// A kind of gifts.
struct tbcfg_gift_typeSOData : DataSOBase
{
    int type = 0;
    std::vector<int> giftid;
    std::string giftName;

    std::string_view JsonFilename() const override { return "tbcfg_gift_type"; }

    ORVANE_TYPE(tbcfg_gift_typeSOData, DataSOBase, type, giftid, giftName)
};

struct tbcfg_gift_typeSOConfig : DataSOConfigBase<tbcfg_gift_typeSOData>
{
    std::string_view InspectorName() const override { return "礼物类型"; }

    ORVANE_TYPE(tbcfg_gift_typeSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
