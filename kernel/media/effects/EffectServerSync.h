#pragma once

#include "kernel/media/draw/AnimDataStorer.h"

namespace Orvane
{

/// The base of the policies that give a copy back at a moment of the server clock, checked once a frame
/// while the copy is lent.
class EffectServerSyncBase : public Engine::Component
{
public:
    /// Seconds on the server clock; set it before the copy hears "OnBorrow".
    void SetServerTime(float serverTime) { m_ServerTime = serverTime; }
    void RevertImpl();

    void OnBorrow() { BorrowImpl(); }
    void OnRevert() { RevertedImpl(); }

    bool IsSyncing() const { return m_Sync; }

    float m_ServerTime = 0.0f;

protected:
    virtual void UpdateImpl() {}
    virtual void BorrowImpl() { m_Sync = true; }
    virtual void RevertedImpl() { m_Sync = false; }

    bool m_Sync = false;

private:
    void OnUpdate() override;

    ORVANE_TYPE(EffectServerSyncBase, Engine::Component, m_ServerTime)
    ORVANE_METHODS(OnBorrow, OnRevert)
};

/// Gives the copy back once the server clock reaches its moment.
class EffectServerSyncRevert final : public EffectServerSyncBase
{
    void UpdateImpl() override;

    ORVANE_TYPE(EffectServerSyncRevert, EffectServerSyncBase)
};

/// The same, with an animation at the borrow and another one `m_RevertAnimTime` seconds before the end.
class EffectAnimRevert final : public EffectServerSyncBase
{
public:
    void AnimPlay(int animID);
    void BorrowAnim();
    void RevertAnim();

    int m_BorrowAnim = -1;
    int m_RevertAnim = -1;
    /// Seconds; 0 or less plays the borrow animation at once.
    float m_BorrowAnimDelay = 0.0f;
    /// Seconds before the end; 0 or less plays no revert animation.
    float m_RevertAnimTime = 0.0f;
    Engine::Ref<AnimDataStorer> m_AnimStorer;

private:
    void UpdateImpl() override;
    void BorrowImpl() override;
    void RevertedImpl() override;
    void OnDestroy() override { CancelBorrowAnim(); }
    void CancelBorrowAnim();

    bool m_CheckRevertAnim = false;
    float m_RevertAnimServerTime = 0.0f;
    std::uint32_t m_BorrowAnimTimer = 0;

    ORVANE_TYPE(EffectAnimRevert, EffectServerSyncBase, m_BorrowAnim, m_RevertAnim, m_BorrowAnimDelay,
                m_RevertAnimTime, m_AnimStorer)
};

} // namespace Orvane
