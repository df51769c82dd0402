#pragma once

#include "kernel/data/DataSOConfigBase.h"

namespace Orvane::inline Data
{

/// The one row with the prompt texts of each run-time permission.
struct PermissionSOData : DataSOBase
{
    int retryLimit = 10;
    std::string titleCamera;
    std::string descCamera;
    std::string titleMicrophone;
    std::string descMicrophone;
    std::string titleFineLocation;
    std::string descFineLocation;
    std::string titleCoarseLocation;
    std::string descCoarseLocation;
    std::string titleExternalStorageRead;
    std::string descExternalStorageRead;
    std::string titleExternalStorageWrite;
    std::string descExternalStorageWrite;

    std::string_view JsonFilename() const override { return "Permissions"; }

    ORVANE_TYPE(PermissionSOData, DataSOBase, retryLimit, titleCamera, descCamera, titleMicrophone,
                descMicrophone, titleFineLocation, descFineLocation, titleCoarseLocation, descCoarseLocation,
                titleExternalStorageRead, descExternalStorageRead, titleExternalStorageWrite,
                descExternalStorageWrite)
};

struct PermissionSOConfig : DataSOConfigBase<PermissionSOData>
{
    std::string_view InspectorName() const override { return "权限配置"; }

    ORVANE_TYPE(PermissionSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
