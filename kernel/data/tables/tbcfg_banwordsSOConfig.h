/*
 * Declares the table of filtered words, where each row pairs a word with a type that is text and
 * not a number.
 */
#pragma once

#include "kernel/data/DataSOConfigBase.h"

namespace Orvane::inline Data
{

/// A word that is filtered out.
struct tbcfg_banwordsSOData : DataSOBase
{
    std::string type;
    std::string banword;

    std::string_view JsonFilename() const override { return "tbcfg_banwords"; }

    ORVANE_TYPE(tbcfg_banwordsSOData, DataSOBase, type, banword)
};

struct tbcfg_banwordsSOConfig : DataSOConfigBase<tbcfg_banwordsSOData>
{
    // The label means "blocking of sensitive words".
    std::string_view InspectorName() const override { return "敏感词屏蔽"; }

    ORVANE_TYPE(tbcfg_banwordsSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
