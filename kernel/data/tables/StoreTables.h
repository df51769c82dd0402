/*
 * Declares the rows and tables of the store: articles, currency exchanges and packages to buy.
 * Each row struct names its JSON file and lists its fields in ORVANE_TYPE, and the config struct
 * after it binds that row type to a table with a label for the inspector. The numeric fields start
 * at 0 and the texts start empty.
 */
#pragma once

#include "kernel/data/DataSOConfigBase.h"

namespace Orvane::inline Data
{

/// An article of the store.
struct tbcfg_storeSOData : DataSOBase
{
    int stroeid = 0;
    std::string shopname;
    int type = 0;
    int itemid = 0;
    std::string itemname;
    int order = 0;
    int price = 0;
    int countprice = 0;
    int cointype = 0;
    int show = 0;
    int condition1 = 0;
    int condition2 = 0;
    // `typename` is a C++ keyword, so the member cannot carry the stored name itself.
    std::string m_Typename; ///< Stored as "typename".
    int itemtype = 0;
    int recycle = 0;
    int itemnum = 0;

    std::string_view JsonFilename() const override { return "tbcfg_store"; }

    // The macro sees only what it is given, so a field added above has to be listed here as well.
    ORVANE_TYPE(tbcfg_storeSOData, DataSOBase, stroeid, shopname, type, itemid, itemname, order, price,
                countprice, cointype, show, condition1, condition2, m_Typename, itemtype, recycle, itemnum)
};

struct tbcfg_storeSOConfig : DataSOConfigBase<tbcfg_storeSOData>
{
    // The label means "store".
    std::string_view InspectorName() const override { return "商店"; }

    ORVANE_TYPE(tbcfg_storeSOConfig, DataSOConfigBase)
};

/// An exchange of one currency for another.
struct tbcfg_currencySOData : DataSOBase
{
    int usetype = 0;
    // Two pairs of type and number describe the exchange, the from pair first and the to pair
    // after it.
    int currencyTypefrom = 0;
    int currencyTypefromNum = 0;
    int currencyTypeto = 0;
    int currencyTypetoNum = 0;
    std::string desc;

    std::string_view JsonFilename() const override { return "tbcfg_currency"; }

    ORVANE_TYPE(tbcfg_currencySOData, DataSOBase, usetype, currencyTypefrom, currencyTypefromNum,
                currencyTypeto, currencyTypetoNum, desc)
};

struct tbcfg_currencySOConfig : DataSOConfigBase<tbcfg_currencySOData>
{
    // The label means "diamonds exchanged for coin".
    std::string_view InspectorName() const override { return "钻石兑换coin"; }

    ORVANE_TYPE(tbcfg_currencySOConfig, DataSOConfigBase)
};

/// A package of diamonds or coins.
struct tbdiamondandcoin_paySOData : DataSOBase
{
    int productid = 0;
    std::string descname;
    int priceType = 0;
    int productType = 0;
    int showprice = 0;
    int payprice = 0;
    int showcount = 0;
    int timelimit = 0;
    std::string pic;

    std::string_view JsonFilename() const override { return "tbdiamondandcoin_pay"; }

    ORVANE_TYPE(tbdiamondandcoin_paySOData, DataSOBase, productid, descname, priceType, productType,
                showprice, payprice, showcount, timelimit, pic)
};

struct tbdiamondandcoin_paySOConfig : DataSOConfigBase<tbdiamondandcoin_paySOData>
{
    std::string_view InspectorName() const override { return "tbdiamondandcoin_pay"; }

    ORVANE_TYPE(tbdiamondandcoin_paySOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
