/*
 * Returns a lent copy to the default pool once the server time reaches m_ServerTime. OnBorrow and
 * OnRevert raise and lower m_Sync, and the base's update calls UpdateImpl only while it is up.
 * EffectAnimRevert overrides the borrow and return hooks without calling the base versions, so it
 * must keep m_Sync itself.
 */
#include "kernel/media/effects/EffectServerSync.h"

#include "kernel/core/time/TimerManager.h"
#include "kernel/media/effects/EffectReverts.h"
#include "kernel/net/SynchronizationTimeManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr float mc_MillisecondsPerSecond = 1000.0f;

} // namespace

void EffectServerSyncBase::RevertImpl()
{
    RevertToDefaultPool(&GetTransform());
}

void EffectServerSyncBase::OnUpdate()
{
    if (m_Sync)
        UpdateImpl();
}

void EffectServerSyncRevert::UpdateImpl()
{
    if (SynchronizationTimeManager::GetServerTime() >= m_ServerTime)
        RevertImpl();
}

void EffectAnimRevert::AnimPlay(int animID)
{
    if (m_AnimStorer)
        m_AnimStorer->AnimTrigger(animID);
}

void EffectAnimRevert::BorrowAnim()
{
    m_BorrowAnimTimer = 0;
    if (m_BorrowAnim >= 0)
        AnimPlay(m_BorrowAnim);
}

void EffectAnimRevert::RevertAnim()
{
    if (m_RevertAnim >= 0)
        AnimPlay(m_RevertAnim);
}

void EffectAnimRevert::BorrowImpl()
{
    m_Sync = true;
    if (m_RevertAnim >= 0 && m_RevertAnimTime > 0.0f)
    {
        m_CheckRevertAnim = true;
        // An end at 20 s with a lead of 1.5 s makes the animation due at 18.5 s.
        m_RevertAnimServerTime = m_ServerTime - m_RevertAnimTime;
    }
    if (m_BorrowAnim < 0)
        return;
    CancelBorrowAnim();
    if (m_BorrowAnimDelay > 0.0f)
    {
        // Seconds become whole milliseconds, rounded down: 0.25 gives 250.
        const auto delay = Saturate<std::uint32_t>(std::floor(m_BorrowAnimDelay * mc_MillisecondsPerSecond));
        m_BorrowAnimTimer = TimerManager::AddTimer(delay, {this, &EffectAnimRevert::BorrowAnim});
    }
    else
        BorrowAnim();
}

void EffectAnimRevert::UpdateImpl()
{
    const float now = SynchronizationTimeManager::GetServerTime();
    // The flag limits this to once a borrow. A late frame can pass both moments, and then the
    // animation is triggered and the copy returned in the same update.
    if (m_CheckRevertAnim && now >= m_RevertAnimServerTime)
    {
        m_CheckRevertAnim = false;
        RevertAnim();
    }
    if (now >= m_ServerTime)
        RevertImpl();
}

void EffectAnimRevert::RevertedImpl()
{
    m_Sync = false;
    m_CheckRevertAnim = false;
    // A borrow animation still due would play on a copy that is back in the pool.
    CancelBorrowAnim();
}

void EffectAnimRevert::CancelBorrowAnim()
{
    if (const std::uint32_t timer = std::exchange(m_BorrowAnimTimer, 0))
        TimerManager::RemoveTimer(timer);
}

} // namespace Orvane
