/*
 * Declares the table of news columns: each row holds a name, an index, a direction and the texts
 * for its pictures and frames, and the config binds it to a labelled table.
 */
#pragma once

#include "kernel/data/DataSOConfigBase.h"

namespace Orvane::inline Data
{

/// A column of the news.
struct tbtxttagSOData : DataSOBase
{
    int index = 0;
    std::string name;
    std::string pic;
    std::string selectedPic;
    std::string bgFrame;
    std::string line;
    std::string outerFrame;
    int direction = 0;

    std::string_view JsonFilename() const override { return "tbtxttag"; }

    ORVANE_TYPE(tbtxttagSOData, DataSOBase, index, name, pic, selectedPic, bgFrame, line, outerFrame,
                direction)
};

struct tbtxttagSOConfig : DataSOConfigBase<tbtxttagSOData>
{
    // The label ends in the word for a column.
    std::string_view InspectorName() const override { return "圈点专栏"; }

    ORVANE_TYPE(tbtxttagSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
