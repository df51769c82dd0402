#include "kernel/boot/scenes/SceneLoaderBase.h"

#include "engine/base/Numeric.h"
#include "engine/scene/FrameTime.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/runtime/PauseState.h"
#include "kernel/media/audio/AudioManager.h"
#include "kernel/media/draw/DrawManager.h"
#include "kernel/media/effects/EffectPoolManager.h"
#include "kernel/ui/UILayerManager.h"
#include "kernel/ui/UIManager.h"
#include "kernel/ui/progress/ProgressManager.h"
#include "kernel/ui/prompts/UIAssistant.h"

#include <fmt/format.h>

namespace Orvane
{
namespace
{

void DefaultProgress(float progress)
{
    ProgressManager::ProgressUpdate(Saturate<int>(progress * 100.0f), 100, ProgressManager::Source::Scene);
}

void RecoverTimeScale()
{
    if (PauseState::TimeScalePause())
        FrameTime::SetScale(1.0f);
}

} // namespace

std::string SceneLoaderBase::ConvertSceneName(std::string_view name)
{
    return std::string(name) + std::string(mc_SceneExtension);
}

void SceneLoaderBase::UseDefaultProgress()
{
    m_LoadProgress = &DefaultProgress;
}

bool SceneLoaderBase::RefuseWhenBusy(bool loading, std::string_view scene) const
{
    if (loading)
        LogManager::Error(
            fmt::format("{0}{1}, cannot load the scene: {2}", m_Texts.busy, m_TargetScene, scene));
    return loading;
}

void SceneLoaderBase::FireBegin()
{
    if (!m_LoadBegin)
        return;
    const LoadBegin begin = m_LoadBegin;
    try
    {
        begin();
        if (m_LoadBegin == begin)
            m_LoadBegin = {};
    }
    catch (const std::exception& error)
    {
        LogError(m_Texts.beginException, error.what());
    }
}

void SceneLoaderBase::FireEnd(bool result)
{
    if (!m_LoadEnd)
        return;
    const LoadEnd end = m_LoadEnd;
    try
    {
        end(result);
        if (m_LoadEnd == end)
            m_LoadEnd = {};
    }
    catch (const std::exception& error)
    {
        LogError(m_Texts.endException, error.what());
    }
}

void SceneLoaderBase::Progress(float progress) const
{
    if (m_LoadProgress)
        m_LoadProgress(progress);
}

void SceneLoaderBase::ForgetTarget(const std::string& target)
{
    if (m_TargetScene == target)
        m_TargetScene.clear();
}

void SceneLoaderBase::LogSceneChanged(const Ref<Scene>& previous, const Ref<Scene>& next) const
{
    LogManager::Info(
        fmt::format("Scene changed: {0} -> {1}", previous ? previous->Name() : "", next ? next->Name() : ""));
}

void SceneLoaderBase::ClearSceneData(bool recoverTimeScale) const
{
    try
    {
        UIManager::ClearUI();
        UILayerManager::ClearWorldUI();
        UIAssistant::ClearCache();
        EffectPoolManager::Clear();
        AudioManager::ClearSound();
        DrawManager::Exit();
        if (recoverTimeScale)
            RecoverTimeScale();
    }
    catch (const std::exception& error)
    {
        LogError(m_Texts.clearException, error.what());
    }
}

void SceneLoaderBase::LogError(std::string_view message, std::string_view detail)
{
    LogManager::Error(fmt::format("{0}{1}", message, detail));
}

} // namespace Orvane
