#pragma once

#include "kernel/data/DataSOConfigBase.h"

namespace Orvane::inline Data
{

/// A row with nothing but its id, key and title.
struct TemplateSOData : DataSOBase
{
    std::string_view JsonFilename() const override { return "Template"; }

    ORVANE_TYPE(TemplateSOData, DataSOBase)
};

struct TemplateSOConfig : DataSOConfigBase<TemplateSOData>
{
    std::string_view InspectorName() const override { return "模板"; }

    ORVANE_TYPE(TemplateSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
