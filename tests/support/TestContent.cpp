/*
 * Collects files in memory under the paths that the packer expects, then packs and writes them.
 * Bundle files and "pack.json" are kept apart from resources and streaming files, because Publish
 * packs the bundles alone while Install joins both sets into one application source. PumpUntil
 * serves tests that then wait for loading.
 */
#include "tests/support/TestContent.h"

#include "engine/base/Device.h"
#include "engine/base/MainThread.h"
#include "engine/content/Catalogs.h"

#include <chrono>
#include <thread>

namespace Orvane::Tests
{

TestContent& TestContent::Add(const std::string& address, std::string bytes, const std::string& bundle)
{
    // The first folder of the key is the bundle: "SO/Grid.asset" in "main" becomes
    // "main/SO/Grid.asset". Adding the same address to the same bundle again replaces the bytes.
    m_Bundles[bundle + '/' + address] = std::move(bytes);
    return *this;
}

TestContent& TestContent::AddFolder(const std::string& prefix, const std::filesystem::path& folder,
                                    const std::string& bundle)
{
    for (auto& [path, bytes] : Tools::ReadFolders(std::span(&folder, 1)))
        Add(prefix + path, std::move(bytes), bundle);
    return *this;
}

TestContent& TestContent::Settings(std::string json)
{
    m_Bundles["pack.json"] = std::move(json);
    return *this;
}

TestContent& TestContent::AddResource(const std::string& path, std::string bytes)
{
    m_Others["resources/" + path] = std::move(bytes);
    return *this;
}

TestContent& TestContent::AddStreaming(const std::string& path, std::string bytes)
{
    m_Others["streaming/" + path] = std::move(bytes);
    return *this;
}

void TestContent::Install(const std::string& folder) const
{
    Tools::FileSet source = m_Others;
    // An application source holds its bundles one level deeper, so the key above becomes
    // "bundles/main/SO/Grid.asset".
    for (const auto& [path, bytes] : m_Bundles)
        source["bundles/" + path] = bytes;
    Tools::WriteFiles(Tools::PackApplication(source), folder);
    Engine::Device::SetContentFolder(folder);
    // A catalog read before is out of date; the next load reads the new one.
    Engine::Catalogs::Clear();
}

void TestContent::Publish(const std::string& folder) const
{
    Tools::WriteFiles(Tools::PackBundles(m_Bundles), folder);
}

void PumpUntil(const std::function<bool()>& condition, const std::function<void()>& step)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("What the test waits for does not happen");
        // An empty `step` tests false, and then the posted work runs instead.
        step ? step() : Engine::MainThread::RunPosted();
        std::this_thread::yield();
    }
}

} // namespace Orvane::Tests
