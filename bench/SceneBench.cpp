#include "engine/scene/MainLoop.h"
#include "engine/scene/SceneObject.h"

#include <benchmark/benchmark.h>

namespace Orvane::Engine
{
namespace
{

constexpr int mc_Count = 10'000;

class Spinner final : public Component
{
    void OnUpdate() override { m_Angle += 1.0f; }

    float m_Angle = 0;
};

class Idler final : public Component
{
};

template <class T>
void RunFrames(benchmark::State& state)
{
    const Ref<SceneObject> root = SceneObject::Create("Crowd");
    for (int i = 0; i < mc_Count; ++i)
        SceneObject::Create("Member", root->GetTransform())->AddComponent<T>();
    MainLoop::Step(0.02);

    for ([[maybe_unused]] auto _ : state)
        MainLoop::Step(1.0 / 60.0);

    DestroyNow(root);
    MainLoop::Step(0);
}

struct Updatable
{
    virtual ~Updatable() = default;
    virtual void Update() = 0;
};

struct PlainSpinner : Updatable
{
    // With one subclass in sight, the compiler would otherwise inline the call away.
    [[gnu::noinline]] void Update() override { angle += 1.0f; }

    float angle = 0;
};

void RunVirtualCalls(benchmark::State& state)
{
    std::vector<std::unique_ptr<Updatable>> objects(mc_Count);
    std::ranges::generate(objects, &std::make_unique<PlainSpinner>);

    for ([[maybe_unused]] auto _ : state)
    {
        for (const auto& object : objects)
            object->Update();
        benchmark::ClobberMemory();
    }
}

BENCHMARK(RunFrames<Spinner>)->Name("Scene/Update");
BENCHMARK(RunVirtualCalls)->Name("Scene/Update/Baseline");
BENCHMARK(RunFrames<Idler>)->Name("Scene/WithoutHooks");

} // namespace
} // namespace Orvane::Engine
