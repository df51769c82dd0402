#pragma once

#include "kernel/data/DataSOConfigBase.h"

#include <string>
#include <vector>

namespace Orvane::inline Data
{

/// One attribute; its place in the row list is its index.
struct AttributeSOData : DataSOBase
{
    std::string attacker;
    std::string defender;
    std::string attackIcon;
    std::string defendIcon;
    /// Against the attributes in row order.
    std::vector<float> multipliers;

    std::string_view JsonFilename() const override { return "Attributes"; }

    ORVANE_TYPE(AttributeSOData, DataSOBase, attacker, defender, attackIcon, defendIcon, multipliers)
};

struct AttributeSOConfig : DataSOConfigBase<AttributeSOData>
{
    std::string_view InspectorName() const override { return "属性"; }

    /// The n by n grid of the n rows: cell (i, j) is entry j of row i, or 1 where the row has none. Empty,
    /// with a count of 0, for a table without rows.
    std::vector<std::vector<float>> AllMultipliers(std::int32_t& attributeCount) const
    {
        attributeCount = static_cast<std::int32_t>(datas.size());
        std::vector<std::vector<float>> grid(datas.size(), std::vector<float>(datas.size(), 1.0f));
        for (std::size_t row = 0; row < datas.size(); ++row)
            if (datas[row])
                for (std::size_t column = 0; column < datas.size() && column < datas[row]->multipliers.size();
                     ++column)
                    grid[row][column] = datas[row]->multipliers[column];
        return grid;
    }

    ORVANE_TYPE(AttributeSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
