#pragma once

#include "kernel/core/text/LanguageUtils.h"
#include "kernel/data/DataSOConfigBase.h"

#include <memory>

namespace Orvane::inline Data
{

/// One text, in Chinese and in English.
struct LanguageSOData : DataSOBase
{
    std::string cn;
    std::string en;

    /// The text in the current language.
    const std::string& GetContent() const;

    std::string_view JsonFilename() const override { return "Language"; }

    ORVANE_TYPE(LanguageSOData, DataSOBase, cn, en)
};

struct LanguageSOConfig : DataSOConfigBase<LanguageSOData>
{
    std::string_view InspectorName() const override { return "语言"; }

    /// `LanguageUtils`' way to this table, which the kernel's hand-ins install.
    static std::shared_ptr<LanguageUtils::Table> Words();

    ORVANE_TYPE(LanguageSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
