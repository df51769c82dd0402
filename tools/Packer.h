#pragma once

#include <filesystem>
#include <map>
#include <span>
#include <string>

namespace Orvane::Tools
{

/// Files by their relative path, with "/" between the folders.
using FileSet = std::map<std::string, std::string>;

/// Every file below the folders, which are laid over one another. Hidden files are left out, a missing folder
/// is empty, and a path that occurs twice is an error.
FileSet ReadFolders(std::span<const std::filesystem::path> folders);

/// Turns a bundle source (one folder for each bundle, and "pack.json") into bundle files and their catalog.
/// Throws an error that names what is wrong; docs/content.md has the rules.
FileSet PackBundles(const FileSet& source);

/// Turns an application's content ("resources/", "streaming/" and the bundle source "bundles/") into the
/// content folder that it runs with.
FileSet PackApplication(const FileSet& source);

/// Writes the files that differ from what the folder holds.
void WriteFiles(const FileSet& files, const std::filesystem::path& folder);

/// Writes what `PackApplication` gave, and removes all else from "resources/" and "streaming/" in the folder.
void WriteApplication(const FileSet& files, const std::filesystem::path& folder);

} // namespace Orvane::Tools
