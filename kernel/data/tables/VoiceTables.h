/*
 * Declares two tables of synthetic voices, each as a row struct with its JSON file name and a
 * config struct that binds the row to a labelled table. The two row types share no fields beyond
 * those of DataSOBase.
 */
#pragma once

#include "kernel/data/DataSOConfigBase.h"

namespace Orvane::inline Data
{

/// A synthetic voice of the older kind.
struct AIlanguageSOData : DataSOBase
{
    std::string pic;
    int param = 0;
    std::string senece;

    std::string_view JsonFilename() const override { return "AIlanguage"; }

    ORVANE_TYPE(AIlanguageSOData, DataSOBase, pic, param, senece)
};

struct AIlanguageSOConfig : DataSOConfigBase<AIlanguageSOData>
{
    // The label means "AI timbre (deprecated)", which sets this table apart from GlobalSettingAI.
    std::string_view InspectorName() const override { return "AI音色(弃用)"; }

    ORVANE_TYPE(AIlanguageSOConfig, DataSOConfigBase)
};

/// A synthetic voice.
struct GlobalSettingAISOData : DataSOBase
{
    std::string voice;
    std::string elementName;
    int sex = 0;

    std::string_view JsonFilename() const override { return "GlobalSettingAI"; }

    ORVANE_TYPE(GlobalSettingAISOData, DataSOBase, voice, elementName, sex)
};

struct GlobalSettingAISOConfig : DataSOConfigBase<GlobalSettingAISOData>
{
    std::string_view InspectorName() const override { return "AI语音系统音色"; }

    ORVANE_TYPE(GlobalSettingAISOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
