#pragma once

#include "kernel/core/ids/IDGenerator.h"
#include "kernel/net/NetBytesBaseReceiver.h"

#include <cstdint>
#include <vector>

namespace Orvane
{

/// Keeps the block of bullet ids that the server granted the local user, hands them out, and asks for the
/// next block of `mc_Number` ids once fewer than the near count are left. Until a grant arrives it holds
/// the ids 1 to 1000. Main thread only.
class BulletIdentifyManager
{
public:
    /// Takes the server's grants.
    class BulletReceiver final : public NetBytesBaseReceiver
    {
    public:
        /// Installs a grant for the local user; a grant for another user, or a body that does not decode,
        /// changes nothing. Always true.
        static bool HandleBulletID(const NetBytes& netBytes);

    protected:
        void RegisterCallback() override;
    };

    static constexpr std::uint32_t mc_Number = 1000;

    /// Starts taking grants and asks for a block at once.
    static void Initialize();
    /// Stops taking grants and goes back to the ids 1 to 1000.
    static void Exit();

    static void SetNearCount(std::uint32_t nearCount) { ms_NearCount = nearCount; }

    /// Drops what is left of the current block: the ids `startID` + 1 to `startID` + `idCount` follow.
    static void SetIDRange(std::uint32_t startID, std::uint32_t idCount);

    /// The last id handed out, or the start of a block just installed.
    static std::uint32_t GetCurrentID() { return ms_CurrentID; }
    static std::uint32_t GetMaxID() { return ms_MaxID; }

    /// The next `count` ids, without drawing them; none for 0, and all zeros when they would pass the end of
    /// the id range.
    static std::vector<std::uint32_t> PeekIDs(std::uint32_t count);

    static std::uint32_t GenerateBulletID();
    /// `count` consecutive ids; none for a count below 1.
    static std::vector<std::uint32_t> GenerateBulletID(std::int32_t count);

private:
    static void Send();
    static void CheckNearEvent();

    static inline std::uint32_t ms_CurrentID = 0;
    static inline std::uint32_t ms_MaxID = mc_Number;
    static inline std::uint32_t ms_NearCount = 100;
    static inline UIntIDGenerator ms_IDGenerator{0};
};

} // namespace Orvane
