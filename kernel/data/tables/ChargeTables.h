/*
 * Describes two separate top-up tables, one of amounts with their points and one of store
 * products, each with a config struct for the inspector. The two rows share no fields, so a change
 * to one does not carry over to the other.
 */
#pragma once

#include "kernel/data/DataSOConfigBase.h"

namespace Orvane::inline Data
{

/// A top-up amount.
struct ChargeSOData : DataSOBase
{
    int sorting = 0;
    int chargeAmount = 0;
    int generalPoint = 0;
    int iosPoint = 0;
    int vipGrowth = 0;
    // The name and description are ints here, while the product row below holds its texts as
    // strings.
    int goodName = 0;
    int goodDesc = 0;

    // The file name is plural, unlike the struct's name, so it cannot be derived from the type.
    std::string_view JsonFilename() const override { return "Charges"; }

    ORVANE_TYPE(ChargeSOData, DataSOBase, sorting, chargeAmount, generalPoint, iosPoint, vipGrowth, goodName,
                goodDesc)
};

struct ChargeSOConfig : DataSOConfigBase<ChargeSOData>
{
    std::string_view InspectorName() const override { return "充值收费"; }

    ORVANE_TYPE(ChargeSOConfig, DataSOConfigBase)
};

/// A top-up product of the store.
struct tbcfg_chargeSOData : DataSOBase
{
    std::string payname;
    int chargetype = 0;
    int group = 0;
    std::string desc;
    int order = 0;
    int rmbnum = 0;
    std::string gmpay;
    int chargepoint = 0;
    // Kept as one raw string; the row does not split or check it.
    std::string rewarditem;
    std::string productname;
    int producttype = 0;

    std::string_view JsonFilename() const override { return "tbcfg_charge"; }

    ORVANE_TYPE(tbcfg_chargeSOData, DataSOBase, payname, chargetype, group, desc, order, rmbnum, gmpay,
                chargepoint, rewarditem, productname, producttype)
};

struct tbcfg_chargeSOConfig : DataSOConfigBase<tbcfg_chargeSOData>
{
    std::string_view InspectorName() const override { return "钻石充值"; }

    ORVANE_TYPE(tbcfg_chargeSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
