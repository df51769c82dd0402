/*
 * Creates the declared groups and modules, then drives the modules before the current group in
 * each update. A change of group, by call or by event, finds the new group first, so a failed
 * lookup leaves the current one running.
 */
#include "kernel/events/modules/ModuleGroupManager.h"

#include "kernel/core/log/LogManager.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/modules/ModuleUtils.h"

namespace Orvane
{

using namespace Engine;

void ModuleGroupManager::Initialize()
{
    ModuleUtils::FillModuleGroups(m_Groups);
    ModuleUtils::FillModules(m_Modules.Items());
    LogManager::FormatInfo("Initialize MGCount={0} CMCount={1}", m_Groups.size(), m_Modules.Items().size());
    m_Modules.Walk(&IModule::Initialize);
    EventDispatcher::AddEventListener(Events::ModuleEvent::ChangeGroup,
                                      {this, &ModuleGroupManager::OnChangeGroup});
}

void ModuleGroupManager::Release()
{
    EventDispatcher::RemoveEventListener(Events::ModuleEvent::ChangeGroup,
                                         {this, &ModuleGroupManager::OnChangeGroup});
    // The local pointer keeps the group alive through `Exit`, whatever that call does to the
    // manager.
    if (const auto group = GetCurrentGroup())
        group->Exit();
    m_CurrentGroup.reset();
    m_Modules.ReleaseAll();
    m_Groups.clear();
}

void ModuleGroupManager::Update()
{
    m_Modules.Walk(&IModule::Update);
    if (const auto group = GetCurrentGroup())
        group->Update();
}

void ModuleGroupManager::FixedUpdate()
{
    m_Modules.Walk(&IModule::FixedUpdate);
    if (const auto group = GetCurrentGroup())
        group->FixedUpdate();
}

void ModuleGroupManager::ChangeGroup(const Type* groupType)
{
    if (!groupType)
        return;
    const std::shared_ptr<ModuleGroupBase> next = ModuleUtils::FindExact(m_Groups, *groupType);
    if (!next)
    {
        LogManager::FormatError("ModuleGroupManager change an unregistered group: {0}", groupType->name);
        return;
    }
    if (next == m_CurrentGroup)
        return;

    // The group that leaves may release this manager, and even free it.
    const LifeToken life = Life();
    if (const auto previous = GetCurrentGroup())
        previous->Exit();
    // The token is tested first because the members may no longer be read once the manager is
    // freed. An empty group list means that `Release` ran during the exit.
    if (!life.IsAlive() || m_Groups.empty())
        return;

    // Set before `Enter`, so that code run by the new group already finds it as the current one.
    m_CurrentGroup = next;
    next->Enter();
}

} // namespace Orvane
