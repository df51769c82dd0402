/*
 * Wires a button's click to UploadUtils::UploadLogs and shows a tip from its callback; OnDestroy
 * takes off the handler that OnCreate added.
 */
#include "kernel/services/upload/UISelfLogsUploader.h"

#include "engine/scene/SceneObject.h"
#include "kernel/services/upload/UploadUtils.h"
#include "kernel/ui/prompts/UILocalMessages.h"

namespace Orvane
{
using namespace Engine;

namespace
{

constexpr float mc_TipTime = 2.0f;

} // namespace

void UISelfLogsUploader::OnCreate()
{
    if (!m_Button)
        m_Button = Owner().GetComponent<Button>();
    if (m_Button)
        m_Button->onClick.Add({this, &UISelfLogsUploader::Upload});
}

void UISelfLogsUploader::OnDestroy()
{
    if (m_Button)
        m_Button->onClick.Remove({this, &UISelfLogsUploader::Upload});
}

void UISelfLogsUploader::Upload()
{
    // The callback captures nothing, so it can run after this component is gone.
    UploadUtils::UploadLogs(mc_Self, [] { UITips::Show(mc_DoneText, mc_TipTime, false); });
}

} // namespace Orvane
