#pragma once

#include "engine/base/Device.h"
#include "engine/content/Catalogs.h"
#include "engine/ecs/Parallel.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/MainLoop.h"
#include "engine/scene/SceneObject.h"
#include "game/data/AttributeSOConfig.h"
#include "game/grid/GridManager.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/GridSOConfig.h"
#include "kernel/net/NetDataWrapper.h"
#include "kernel/net/proto/KernelMsg.pb.h"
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

/// A home and a content of their own, with a grid table of one square grid and an attribute table unless the
/// content brings its own, whatever else is asked for, and the kernel services that load them.
class BenchContent
{
public:
    static constexpr int mc_Side = 256;

    /// `content` adds files to the content's main bundle, by their address.
    explicit BenchContent(Tools::FileSet content = {})
    {
        std::filesystem::create_directories(m_Folder / "home");
        content.try_emplace(DataSOManager::ConvertKey(Engine::TypeOf<GridSOConfig>()),
                            TableText<GridSOConfig>(fmt::format(
                                R"([{{"id": 1, "width": {0}, "height": {0}, "cellSize": 1}}])", mc_Side)));
        content.try_emplace(DataSOManager::ConvertKey(Engine::TypeOf<AttributeSOConfig>()),
                            TableText<AttributeSOConfig>("[]"));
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

    /// The tables that were loaded belong to this content.
    ~BenchContent()
    {
        DataSOManager::Exit();
        LogManager::Release();
        std::filesystem::remove_all(m_Folder);
    }

    BenchContent(const BenchContent&) = delete;
    BenchContent& operator=(const BenchContent&) = delete;

    /// Adds the table of `rows` to the files of a content, under its address.
    template <class T>
    static void Table(Tools::FileSet& content, std::string_view rows)
    {
        content[DataSOManager::ConvertKey(Engine::TypeOf<T>())] = TableText<T>(rows);
    }

    /// The text of a table of `rows`.
    template <class T>
    static std::string TableText(std::string_view rows)
    {
        return fmt::format(R"({{"$type": "{}", "datas": {}}})", Engine::TypeOf<T>().fullName, rows);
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

/// Snapshots of `entries` entries for ids from 1 on, block after block, each in two values, as the frames
/// that reach the receive manager; none for fewer than one entry.
inline std::vector<NetBytes> Snapshots(int units, int entries)
{
    std::vector<NetBytes> frames;
    if (entries < 1)
        return frames;
    for (const int value : {40, 70})
    {
        for (int first = 0; first + entries <= units; first += entries)
        {
            msg::SyncHealths_S2C snapshot;
            for (int entry = 0; entry < entries; ++entry)
            {
                msg::NetMsgHealth& health = *snapshot.add_healths();
                health.set_owner(1);
                health.set_uniqueid(static_cast<std::uint32_t>(first + entry + 1));
                health.set_current(value + entry % 20);
                health.set_limit(100);
            }
            frames.push_back(NetDataWrapper::Encode(msg::ID_SyncHealths_S2C, snapshot));
        }
    }
    return frames;
}

/// An orthographic main camera 24 units high, which follows the player: it moves a little every frame.
class FieldCamera
{
public:
    FieldCamera()
    {
        Engine::Screen::SetResolution(1280, 720);
        m_Object->SetTag(std::string(Engine::Camera::mc_MainTag));
        m_Object->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        const Engine::Ref<Engine::Camera> camera = m_Object->AddComponent<Engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 12.0f;
    }

    ~FieldCamera() { Engine::DestroyNow(m_Object); }

    FieldCamera(const FieldCamera&) = delete;
    FieldCamera& operator=(const FieldCamera&) = delete;

    void Follow(int frame) const
    {
        m_Object->GetTransform().SetPosition({frame % 2 == 0 ? 0.0f : 0.05f, 0.0f, -10.0f});
    }

private:
    Engine::Ref<Engine::SceneObject> m_Object = Engine::SceneObject::Create("Camera");
};

} // namespace Orvane::Bench
