#pragma once

#include "tools/Packer.h"

#include <filesystem>
#include <functional>

namespace Orvane::Tests
{

/// Content that a test describes in its own code and packs with the real packer.
///
///     TestContent().Add("SO/Grid.asset", json).AddResource("Config/Switch.txt", text).Install(folder);
class TestContent
{
public:
    /// An addressable asset.
    TestContent& Add(const std::string& address, std::string bytes, const std::string& bundle = "main");

    /// Every file below `folder`, as the packer reads a folder, as an asset at `prefix` followed by its path.
    TestContent& AddFolder(const std::string& prefix, const std::filesystem::path& folder,
                           const std::string& bundle = "main");

    /// The text of "pack.json", which gives the url and the labels.
    TestContent& Settings(std::string json);

    TestContent& AddResource(const std::string& path, std::string bytes);
    TestContent& AddStreaming(const std::string& path, std::string bytes);

    /// Makes `folder` the device's content folder, and packs everything into it as the shipped content,
    /// which replaces content installed before, also where it has been read already.
    void Install(const std::string& folder) const;

    /// Writes only the bundles and their catalog, for a server to serve.
    void Publish(const std::string& folder) const;

private:
    Tools::FileSet m_Bundles;
    Tools::FileSet m_Others;
};

/// Calls `step` until `condition` holds, which waits for other threads. Throws when that takes half a minute.
/// By default a step runs what has been posted to the main thread.
void PumpUntil(const std::function<bool()>& condition, const std::function<void()>& step = {});

} // namespace Orvane::Tests
