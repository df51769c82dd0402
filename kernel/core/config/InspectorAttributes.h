#pragma once

#include "engine/base/Type.h"

/// Notes that tell an editor how to show a value. The app itself reads none of them.
namespace Orvane::Inspector
{

struct ConfigBuildNameAttribute : Engine::Attribute
{
    explicit ConfigBuildNameAttribute(std::string buildName) : BuildName(std::move(buildName)) {}

    std::string BuildName;
};

struct ConfigBuildVersionAttribute : Engine::Attribute
{
    explicit ConfigBuildVersionAttribute(std::string version) : Version(std::move(version)) {}

    std::string Version;
};

struct ConfigFilePathAttribute : Engine::Attribute
{
    bool AbsolutePath = false;
    bool RequireExistingPath = false;
    bool UseBackslashes = false;
    std::string Extensions;
    std::string ParentFolder;
};

struct ConfigReadOnlyAttribute : Engine::Attribute
{
};

} // namespace Orvane::Inspector
