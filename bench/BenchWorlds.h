#pragma once

#include "engine/content/Catalogs.h"
#include "engine/device/Device.h"
#include "engine/ecs/Parallel.h"
#include "engine/scene/MainLoop.h"
#include "game/data/AttributeSOConfig.h"
#include "game/grid/GridManager.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/GridSOConfig.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "kernel/world/ecs/SystemGroupManager.h"
#include "tools/Packer.h"

#include <filesystem>
#include <fmt/format.h>
#include <unistd.h>

// Worlds and settings that several benchmarks share.

namespace Orvane::Bench
{

/// The parallel loops on one thread, for the life of the object: both sides of a pair run so.
class OneThread
{
public:
    OneThread() { Engine::Parallel::SetThreadCount(1); }
    ~OneThread() { Engine::Parallel::SetThreadCount(m_Before); }

    OneThread(const OneThread&) = delete;
    OneThread& operator=(const OneThread&) = delete;

private:
    int m_Before = Engine::Parallel::ThreadCount();
};

/// A home and a content of their own, with the grid's and the attributes' tables and whatever else is asked
/// for, and the kernel services that load them.
class BenchContent
{
public:
    static constexpr int mc_Side = 256;

    /// `content` adds files to the content's main bundle, by their address.
    explicit BenchContent(Tools::FileSet content = {})
    {
        std::filesystem::create_directories(m_Folder / "home");
        Table<GridSOConfig>(
            content, fmt::format(R"([{{"id": 1, "width": {0}, "height": {0}, "cellSize": 1}}])", mc_Side));
        Table<AttributeSOConfig>(content, "[]");
        Tools::FileSet source;
        for (const auto& [address, text] : content)
            source["bundles/main/" + address] = text;
        Tools::WriteFiles(Tools::PackApplication(source), (m_Folder / "content").string());
        Engine::Device::SetHomeFolder((m_Folder / "home").string());
        Engine::Device::SetContentFolder((m_Folder / "content").string());
        Engine::Catalogs::Clear();
        LogManager::LevelHideInfo();
        SystemConfig::Initialize();
        AddressManager::Initialize();
        DataSOManager::Get<GridSOConfig>();
        DataSOManager::Get<AttributeSOConfig>();
    }

    ~BenchContent()
    {
        LogManager::Release();
        std::filesystem::remove_all(m_Folder);
    }

    BenchContent(const BenchContent&) = delete;
    BenchContent& operator=(const BenchContent&) = delete;

    /// Adds the table of `rows` to the files of a content, under its address.
    template <class T>
    static void Table(Tools::FileSet& content, std::string_view rows)
    {
        const Engine::Type& type = Engine::TypeOf<T>();
        content[DataSOManager::ConvertKey(type)] =
            fmt::format(R"({{"$type": "{}", "datas": {}}})", type.fullName, rows);
    }

private:
    std::filesystem::path m_Folder =
        std::filesystem::temp_directory_path() / fmt::format("orvane-grid-{}", ::getpid());
};

/// The play field's world, with every group of the field, on a square grid of unit cells made from its table
/// row, over a content of its own.
class GridWorld
{
public:
    static constexpr int mc_Side = BenchContent::mc_Side;
    static constexpr double mc_SetUpStep = 1.0 / 60.0;

    explicit GridWorld(Tools::FileSet content = {}) : m_Content(std::move(content))
    {
        EntityWorldManager::Initialize();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Core);
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
        Engine::MainLoop::Step(mc_SetUpStep);
        GridManager::InitGrid(1);
        Engine::MainLoop::Step(mc_SetUpStep);
        Engine::MainLoop::Step(mc_SetUpStep);
    }

    ~GridWorld()
    {
        GridManager::Exit();
        EntityWorldManager::Exit();
        SystemGroupManager::Exit();
    }

    GridWorld(const GridWorld&) = delete;
    GridWorld& operator=(const GridWorld&) = delete;

private:
    BenchContent m_Content;
};

} // namespace Orvane::Bench
