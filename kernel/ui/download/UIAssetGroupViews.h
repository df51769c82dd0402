#pragma once

#include "engine/ui/Control.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "kernel/assets/AddressGroupManager.h"
#include "kernel/data/tables/ResGroupSOConfig.h"
#include "kernel/ui/UIViewBase.h"

namespace Orvane
{

/// Keeps a feature's entry in step with one download group: an indicator and a progress bar while the group
/// downloads, or in manual mode a mask while it is missing. In automatic mode it starts the download itself.
/// Nodes: 0 the indicator, 1 the progress bar.
class UIAssetGroupAssistor final : public UIViewBase
{
public:
    struct UIData : IUIData
    {
        int groupID = 0;

        int ID() const override { return groupID; }
    };

    void RefreshUI() override;

    void DownloadShow() { UIUtils::NodeShow(m_NodeAssistor); }
    void DownloadHide() { UIUtils::NodeHide(m_NodeAssistor); }
    void MaskShow() { UIUtils::NodeShow(m_NodeMask); }
    void MaskHide() { UIUtils::NodeHide(m_NodeMask); }

private:
    void InitUI(const IUIData* uiData) override;
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void AutoAssistor();
    void StatusChanged(int groupID, AddressGroupManager::Status status);
    void DownloadProgress(int groupID, std::int64_t current, std::int64_t total, const std::string& info);
    bool IsValid() const { return m_GroupID > 0; }

    bool m_Auto = true;
    int m_GroupID = -1;
    Engine::Ref<Engine::Transform> m_NodeMask;
    Engine::Ref<Engine::Transform> m_NodeAssistor;
    Engine::Ref<Engine::Image> m_ImageProgress;

    ORVANE_TYPE(UIAssetGroupAssistor, UIViewBase, m_Auto, m_NodeMask)
};

/// One download group as an entry of the settings: icon, name, description, status, and a download button
/// that gives way to the feature's button once the group is there. Nodes: 0 icon, 1 name, 2 description,
/// 3 status, 4 and 5 the download node and button, 6 and 7 the feature node and button, 8 the progress bar.
class UIAssetGroupSetting final : public UIViewBase
{
public:
    struct UIData : IUIData
    {
        int groupID = 0;
        Engine::Action<int> downloadFunc;
        Engine::Action<int> featureFunc;

        int ID() const override { return groupID; }
    };

    void RefreshUI() override;
    void DownloadShow();
    void DownloadHide();

private:
    void InitUI(const IUIData* uiData) override;
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void StatusChanged(int groupID, AddressGroupManager::Status status);
    void DownloadProgress(int groupID, std::int64_t current, std::int64_t total, const std::string& info);
    void OnButtonDownloadEvent();
    void OnButtonFeatureEvent();
    /// Shows a text of the table in the status, once the table is there.
    void ShowStatus(std::string ResGroupSOConfig::*text);
    bool IsValid() const { return m_GroupID > 0; }

    int m_GroupID = -1;
    Engine::Ref<Engine::Transform> m_NodeDownload;
    Engine::Ref<Engine::Transform> m_NodeFeature;
    Engine::Ref<Engine::Image> m_ImageProgress;
    Engine::Ref<Engine::Image> m_ImageIcon;
    Engine::Ref<Engine::TextLabel> m_TextName;
    Engine::Ref<Engine::TextLabel> m_TextDescription;
    Engine::Ref<Engine::TextLabel> m_TextStatus;
    Engine::Ref<Engine::Button> m_ButtonDownload;
    Engine::Ref<Engine::Button> m_ButtonFeature;
    Engine::Action<int> m_DownloadFunc;
    Engine::Action<int> m_FeatureFunc;

    ORVANE_TYPE(UIAssetGroupSetting, UIViewBase)
};

/// `current` of `total`, and 0 while the total is not known.
float DownloadFraction(std::int64_t current, std::int64_t total);

/// A table text with the progress in it: "{0}" as a number, "{0:P<n>}" as a percentage with n decimals.
std::string FormatDownloadProgress(std::string_view format, float progress);

} // namespace Orvane
