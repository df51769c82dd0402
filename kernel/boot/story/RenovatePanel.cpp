/*
 * Lets the player settle which candidate node a renovation uses, and stores that choice in the
 * scene node database. A single slot holds the panel in use: ChooseRenovate fills it from its own
 * panel or has a copy made, then passes its Continue as the completion callback. Candidates sit in
 * a cache by node id, and the current id decides which one is shown and which one survives when
 * the cache is cleared. Confirming writes to the database and runs the callback, closing restores
 * the node shown at first, and both end in Close, which empties the slot.
 */
#include "kernel/boot/story/RenovatePanel.h"

#include "engine/base/Immortal.h"
#include "engine/content/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "kernel/boot/scenes/SceneController.h"
#include "kernel/data/local/CoreDatabase.h"
#include "kernel/media/story/Minigame.h"

namespace Orvane
{
using namespace Engine;

namespace
{

constexpr std::string_view mc_Template = "UI/UIRenovatePanel";

Ref<RenovatePanel>& Active()
{
    return Immortal<Ref<RenovatePanel>>();
}

} // namespace

Ref<RenovatePanel> RenovatePanel::ActiveRenovatePanel()
{
    return Active();
}

void RenovatePanel::SetActiveRenovatePanel(Ref<RenovatePanel> panel)
{
    Active() = panel;
}

Ref<RenovatePanel> RenovatePanel::GetRenovatePanel()
{
    if (Active())
        return Active();
    if (!Resources::Exists(mc_Template))
        return nullptr;
    const Ref<SceneObject> pattern = Resources::Load<SceneObject>(mc_Template);
    if (!pattern)
        return nullptr;
    // The copy stays inactive until a caller activates it, as ChooseRenovate::OnEnter does before
    // Initialize.
    const Ref<SceneObject> copy = Instantiate(pattern);
    copy->SetActive(false);
    copy->SetName("RenovatePanel");
    Active() = copy->GetComponent<RenovatePanel>();
    return Active();
}

void RenovatePanel::OnCreate()
{
    if (m_Close)
        m_Close->onClick.Add({this, &RenovatePanel::CloseChoose});
    if (m_Confirm)
        m_Confirm->onClick.Add({this, &RenovatePanel::ConfirmChoose});
}

void RenovatePanel::OnStart()
{
    GetCanvasGroup()->SetAlpha(0.0f);
    Owner().GetOrAddComponent<Raycaster>();
}

void RenovatePanel::OnLateUpdate()
{
    m_Fading.Step(m_IsPlaying, m_FadeWhenDone, m_FadeDuration, *GetCanvasGroup());
}

Ref<CanvasGroup> RenovatePanel::GetCanvasGroup()
{
    if (!m_CanvasGroup)
        m_CanvasGroup = Owner().GetOrAddComponent<CanvasGroup>();
    return m_CanvasGroup;
}

void RenovatePanel::Initialize(int renovateID, bool fadeWhenDone, Action<> onComplete)
{
    // CloseChoose does not run the completion callback, so a panel opened by the story hides the
    // button that leads there.
    CloseButtonOff();
    m_FadeWhenDone = fadeWhenDone;
    m_RenovateID = renovateID;
    m_Chart = true;
    m_IsPlaying = true;
    m_OnComplete = std::move(onComplete);
    ClearCache();
}

void RenovatePanel::ShowChoose(int renovateID, int nodeID, Ref<SceneObject> nodeGo)
{
    CloseButtonOn();
    m_Chart = false;
    if (renovateID <= 0 || nodeID <= 0 || !nodeGo)
        return Close();
    // The current id must be set before ClearCache, which spares only the object cached under that
    // id.
    m_CurrentNodeID = m_ShowNodeID = nodeID;
    m_RenovateID = renovateID;
    m_IsPlaying = true;
    ClearCache();
    m_Cache[nodeID] = nodeGo;
}

void RenovatePanel::ConfirmChoose()
{
    if (m_CurrentNodeID > 0)
    {
        const int sceneID = SceneController::Instance()->CurrentID();
        SceneNodeDatabase& database = CoreDatabase::Get<SceneNodeDatabase>();
        // An id that has no cached object is not recorded, yet the panel still closes and the
        // callback still runs.
        const bool cached = m_Cache.contains(m_CurrentNodeID);
        if (m_Chart && cached)
        {
            database.AddCacheNode(sceneID, {m_CurrentNodeID, m_RenovateID});
            database.SynchronousCache();
        }
        else if (!m_Chart && cached && m_CurrentNodeID != m_ShowNodeID)
        {
            database.RemoveCacheNode(sceneID, {m_ShowNodeID, m_RenovateID});
            database.AddCacheNode(sceneID, {m_CurrentNodeID, m_RenovateID});
            database.SynchronousCache();
        }
        ClearCache();
    }
    m_IsPlaying = false;
    // Copied first because Close destroys the object that owns the panel, and the callback must
    // not depend on it afterwards.
    const Action<> completed = m_OnComplete;
    Close();
    if (completed)
        completed();
}

void RenovatePanel::CloseChoose()
{
    if (m_ShowNodeID > 0 && !m_Cache.empty())
    {
        // Undoes the preview: the node shown at first becomes visible again and the other
        // candidates are destroyed. The database is left as it was.
        for (const auto& [nodeID, node] : m_Cache)
        {
            if (nodeID == m_ShowNodeID && node)
                node->SetActive(true);
            else if (node)
                Destroy(node);
        }
        m_Cache.clear();
    }
    Close();
}

void RenovatePanel::Close()
{
    // Another panel may have been put in the slot meanwhile, so only this panel's own entry is
    // cleared.
    if (Active().Get() == this)
        Active() = nullptr;
    Destroy(&Owner());
}

void RenovatePanel::ClearCache()
{
    if (m_Cache.empty())
        return;
    // With no current node the objects are only forgotten, not destroyed. With one, it stays in
    // the scene while its rivals go.
    if (m_CurrentNodeID > 0)
    {
        for (const auto& [nodeID, node] : m_Cache)
        {
            if (nodeID != m_CurrentNodeID && node)
                Destroy(node);
        }
    }
    m_Cache.clear();
}

void RenovatePanel::RefreshChoose()
{
    // SetCurrentNodeID only stores the id; this call makes the choice visible. Without a choice,
    // the candidates keep the state they have.
    if (m_Cache.empty() || m_CurrentNodeID < 1)
        return;
    for (const auto& [nodeID, node] : m_Cache)
    {
        if (node)
            node->SetActive(nodeID == m_CurrentNodeID);
    }
}

void RenovatePanel::CloseButtonOn()
{
    if (m_Close)
        m_Close->Owner().SetActive(true);
}

void RenovatePanel::CloseButtonOff()
{
    if (m_Close)
        m_Close->Owner().SetActive(false);
}

void RenovatePanel::SetActive(bool state)
{
    Owner().SetActive(state);
}

std::string ChooseRenovate::GetSummary() const
{
    return m_RenovateID > 0 ? std::to_string(m_RenovateID) : "Error: No renovate id selected";
}

Color ChooseRenovate::GetButtonColor() const
{
    return Color(1.0f, 150.0f / 255.0f, 1.0f, 1.0f);
}

void ChooseRenovate::OnEnter()
{
    // A panel assigned to the command takes the slot first, so GetRenovatePanel returns it instead
    // of making a copy.
    if (m_RenovatePanel)
        RenovatePanel::SetActiveRenovatePanel(m_RenovatePanel);
    const Ref<RenovatePanel> panel = RenovatePanel::GetRenovatePanel();
    // Without a panel nobody could confirm, so the story goes on at once.
    if (!panel)
        return Continue();
    panel->SetActive(true);
    panel->Initialize(m_RenovateID, m_FadeWhenDone, {this, &ChooseRenovate::Continue});
}

void ChooseRenovate::OnStopExecuting()
{
    if (const Ref<Minigame> minigame = Minigame::ActiveMinigame())
        minigame->Stop();
}

} // namespace Orvane
