/*
 * Drives two views of a download group from the shared events of AddressGroupManager. InitUI takes
 * a group id from the record, and RefreshUI then asks for the group's status; from there on,
 * status and progress events for that same id change what is shown. The assistor's RefreshUI
 * starts the download of a missing group, while the settings entry waits for its button. Both
 * views subscribe in OnStart and must unsubscribe in OnDestroy, as the events are not tied to a
 * view's life. The settings entry's texts come from a table fetched asynchronously, so they are
 * set in callbacks.
 */
#include "kernel/ui/download/UIAssetGroupViews.h"

#include "kernel/core/log/LogManager.h"
#include "kernel/data/DataSOManager.h"

#include <charconv>
#include <cmath>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr std::string_view InvalidGroup = "UI asset group id is invalid: {0}";

void LogInvalid(int groupID)
{
    LogManager::FormatError(InvalidGroup, groupID);
}

} // namespace

float DownloadFraction(std::int64_t current, std::int64_t total)
{
    return total > 0 ? static_cast<float>(current) / static_cast<float>(total) : 0.0f;
}

// Walks the text once, replacing the fields it knows and copying the rest one character at a time.
// "Loading {0:P1}" with 0.256 gives "Loading 25.6%", and "{0}" gives "0.256".
std::string FormatDownloadProgress(std::string_view format, float progress)
{
    constexpr std::string_view plain = "{0}";
    constexpr std::string_view percent = "{0:P";
    std::string text;
    for (std::size_t at = 0; at < format.size();)
    {
        const std::string_view rest = format.substr(at);
        if (rest.starts_with(plain))
        {
            text += fmt::format("{}", progress);
            at += plain.size();
            continue;
        }
        const std::size_t close = rest.find('}');
        int digits = 0;
        // The digits must reach exactly to the closing brace, so "{0:P1x}" is left as text. The
        // search result is tested before from_chars because close is a usable offset only when a
        // brace was found. In "{0:P}" nothing is parsed, the pointer is already at the brace and
        // digits stays 0, which gives no decimals.
        if (rest.starts_with(percent) && close != std::string_view::npos &&
            std::from_chars(rest.data() + percent.size(), rest.data() + close, digits).ptr ==
                rest.data() + close &&
            digits >= 0 && digits <= 6)
        {
            text += fmt::format("{:.{}f}%", progress * 100.0f, digits);
            at += close + 1;
            continue;
        }
        text += format[at++];
    }
    return text;
}

void UIAssetGroupAssistor::OnCreate()
{
    if (const Ref<SceneObject> node = NodeAt(0))
        m_NodeAssistor = node->GetTransform();
    m_ImageProgress = NodeAt<Image>(1);
}

// Subscribes before the first refresh, so that a change it sets off is not missed. m_GroupID is
// set only in InitUI; if that has not run yet, AutoAssistor logs -1 as invalid, and a later InitUI
// does the refresh.
void UIAssetGroupAssistor::OnStart()
{
    AddressGroupManager::onStatusChanged.Add({this, &UIAssetGroupAssistor::StatusChanged});
    AddressGroupManager::onDownloadProgress.Add({this, &UIAssetGroupAssistor::DownloadProgress});
    AutoAssistor();
}

void UIAssetGroupAssistor::OnDestroy()
{
    AddressGroupManager::onStatusChanged.Remove({this, &UIAssetGroupAssistor::StatusChanged});
    AddressGroupManager::onDownloadProgress.Remove({this, &UIAssetGroupAssistor::DownloadProgress});
}

void UIAssetGroupAssistor::AutoAssistor()
{
    if (!IsValid())
        return LogInvalid(m_GroupID);
    if (m_Auto)
        return RefreshUI();

    // Manual mode only looks here: the indicator is hidden and the mask follows the status, with
    // no download started.
    DownloadHide();
    AddressGroupManager::RefreshStatus(m_GroupID, {this, [this](bool downloaded) {
                                                       if (downloaded)
                                                           MaskHide();
                                                       else
                                                           MaskShow();
                                                   }});
}

void UIAssetGroupAssistor::InitUI(const IUIData* uiData)
{
    // A null record, as from InitNull, or one of another type casts to null and is ignored; an id
    // below 1 is logged and the previous group stays.
    const auto* data = dynamic_cast<const UIData*>(uiData);
    if (!data)
        return;
    if (data->groupID < 1)
        return LogInvalid(data->groupID);
    m_GroupID = data->groupID;
    RefreshUI();
}

void UIAssetGroupAssistor::RefreshUI()
{
    if (!IsValid())
        return;
    MaskHide();
    AddressGroupManager::RefreshStatus(m_GroupID, {this, [this](bool downloaded) {
                                                       if (downloaded)
                                                           return DownloadHide();
                                                       // Shown before the download starts, so that a
                                                       // Downloaded event raised during DownloadGroup still
                                                       // has the last word and hides it again.
                                                       DownloadShow();
                                                       AddressGroupManager::DownloadGroup(m_GroupID);
                                                   }});
}

void UIAssetGroupAssistor::StatusChanged(int groupID, AddressGroupManager::Status status)
{
    using Status = AddressGroupManager::Status;
    // m_GroupID starts at -1, so the sign is tested too; otherwise an event with id -1 would match
    // a view without a group.
    if (groupID <= 0 || groupID != m_GroupID)
        return;
    if ((status == Status::Dirty || status == Status::Downloading) && m_Auto)
        DownloadShow();
    else if (status == Status::Downloaded)
        DownloadHide();
}

void UIAssetGroupAssistor::DownloadProgress(int groupID, std::int64_t current, std::int64_t total,
                                            const std::string&)
{
    if (groupID > 0 && groupID == m_GroupID)
        UIUtils::SetImageProgress(m_ImageProgress, DownloadFraction(current, total));
}

void UIAssetGroupSetting::OnCreate()
{
    m_ImageIcon = NodeAt<Image>(0);
    m_TextName = NodeAt<TextLabel>(1);
    m_TextDescription = NodeAt<TextLabel>(2);
    m_TextStatus = NodeAt<TextLabel>(3);
    if (const Ref<SceneObject> node = NodeAt(4))
        m_NodeDownload = node->GetTransform();
    m_ButtonDownload = NodeAt<Button>(5);
    if (const Ref<SceneObject> node = NodeAt(6))
        m_NodeFeature = node->GetTransform();
    m_ButtonFeature = NodeAt<Button>(7);
    m_ImageProgress = NodeAt<Image>(8);
    // Bound here and not in InitUI, where a second record would add a second listener.
    UIUtils::AddButtonEvent(m_ButtonDownload, {this, &UIAssetGroupSetting::OnButtonDownloadEvent});
    UIUtils::AddButtonEvent(m_ButtonFeature, {this, &UIAssetGroupSetting::OnButtonFeatureEvent});
}

void UIAssetGroupSetting::OnStart()
{
    AddressGroupManager::onStatusChanged.Add({this, &UIAssetGroupSetting::StatusChanged});
    AddressGroupManager::onDownloadProgress.Add({this, &UIAssetGroupSetting::DownloadProgress});
}

void UIAssetGroupSetting::OnDestroy()
{
    AddressGroupManager::onStatusChanged.Remove({this, &UIAssetGroupSetting::StatusChanged});
    AddressGroupManager::onDownloadProgress.Remove({this, &UIAssetGroupSetting::DownloadProgress});
}

void UIAssetGroupSetting::InitUI(const IUIData* uiData)
{
    const auto* data = dynamic_cast<const UIData*>(uiData);
    if (!data)
        return;
    if (data->groupID < 1)
        return LogInvalid(data->groupID);

    m_GroupID = data->groupID;
    m_DownloadFunc = data->downloadFunc;
    m_FeatureFunc = data->featureFunc;
    DataSOManager::AsyncGet<ResGroupSOConfig>({this, [this](const ResGroupSOConfig& config) {
                                                   // Uses the m_GroupID of the moment the table
                                                   // arrives, so after another InitUI it looks up the
                                                   // newer group. An id without a row leaves the icon
                                                   // and texts as they are.
                                                   const ResGroupSOData* row = config.Get(m_GroupID);
                                                   if (!row)
                                                       return;
                                                   UIUtils::LoadImageSprite(m_ImageIcon, row->groupIcon);
                                                   UIUtils::SetTextContent(m_TextName, row->groupName);
                                                   UIUtils::SetTextContent(m_TextDescription,
                                                                           row->groupDescription);
                                                   UIUtils::SetTextContent(m_TextStatus, config.downloadTip);
                                               }});
    RefreshUI();
}

void UIAssetGroupSetting::RefreshUI()
{
    if (!IsValid())
        return;
    AddressGroupManager::RefreshStatus(m_GroupID, {this, [this](bool downloaded) {
                                                       if (downloaded)
                                                           DownloadHide();
                                                       else
                                                           DownloadShow();
                                                   }});
}

void UIAssetGroupSetting::DownloadShow()
{
    UIUtils::NodeShow(m_NodeDownload);
    UIUtils::NodeHide(m_NodeFeature);
    ShowStatus(&ResGroupSOConfig::downloadTip);
}

void UIAssetGroupSetting::DownloadHide()
{
    UIUtils::NodeShow(m_NodeFeature);
    UIUtils::NodeHide(m_NodeDownload);
    // Fills the bar, since the last progress event may have been below the total, or none may have
    // come for a group that was already there.
    UIUtils::SetImageProgress(m_ImageProgress, 1.0f);
    ShowStatus(&ResGroupSOConfig::readyTip);
}

// Takes a pointer to a member instead of the text itself, because the table that holds the text
// may not be loaded at the time of the call.
void UIAssetGroupSetting::ShowStatus(std::string ResGroupSOConfig::*text)
{
    DataSOManager::AsyncGet<ResGroupSOConfig>({this, [this, text](const ResGroupSOConfig& config) {
                                                   UIUtils::SetTextContent(m_TextStatus, config.*text);
                                               }});
}

void UIAssetGroupSetting::StatusChanged(int groupID, AddressGroupManager::Status status)
{
    if (groupID <= 0 || groupID != m_GroupID)
        return;
    // Downloading changes nothing here; in that phase the progress events update the bar and the
    // text.
    if (status == AddressGroupManager::Status::Downloaded)
        DownloadHide();
    else if (status == AddressGroupManager::Status::Dirty)
        DownloadShow();
}

void UIAssetGroupSetting::DownloadProgress(int groupID, std::int64_t current, std::int64_t total,
                                           const std::string&)
{
    if (groupID <= 0 || groupID != m_GroupID)
        return;
    const float progress = DownloadFraction(current, total);
    UIUtils::SetImageProgress(m_ImageProgress, progress);
    DataSOManager::AsyncGet<ResGroupSOConfig>(
        {this, [this, progress](const ResGroupSOConfig& config) {
             // The progress is captured by value, as this callback may run after the method has
             // returned.
             UIUtils::SetTextContent(m_TextStatus, FormatDownloadProgress(config.downloadingTip, progress));
         }});
}

void UIAssetGroupSetting::OnButtonDownloadEvent()
{
    if (!IsValid())
        return;
    AddressGroupManager::DownloadGroup(m_GroupID);
    m_DownloadFunc(m_GroupID);
}

void UIAssetGroupSetting::OnButtonFeatureEvent()
{
    if (IsValid())
        m_FeatureFunc(m_GroupID);
}

} // namespace Orvane
