#pragma once

#include "engine/base/OrderedMap.h"
#include "engine/scene/SceneObject.h"
#include "kernel/core/time/TimeGates.h"
#include "kernel/net/json/NetSendData.h"

namespace Orvane
{

/// Collects JSON messages for each message id and sends each id's collection as one batch once a period:
/// {"Cache":[...],"ID":id}, through the connector that owns the id. Messages that reach an offline connector
/// are dropped there. Main thread only.
class NetCacheSendManager final : public Engine::Component
{
public:
    static constexpr char Key[] = "Cache";

    /// One batch under construction.
    class Element
    {
    public:
        Element(int netID, std::string label) : m_NetID(netID), m_Label(std::move(label)) {}

        void Add(NetSendData data) { m_Datas.push_back(std::move(data)); }

        /// Sends what was collected, and keeps the element for later messages.
        void SendData();

        /// Drops what was collected; the inform batches are delivered nowhere.
        void Discard() { m_Datas.clear(); }

        const std::string& Label() const { return m_Label; }

    private:
        int m_NetID = 0;
        std::string m_Label;
        std::vector<NetSendData> m_Datas;
    };

    static Engine::Ref<NetCacheSendManager> Instance() { return ms_Instance; }

    /// Collects `data` into the batch of `netID` in the group that the flags choose.
    static void CacheSend(const std::string& label, int netID, const NetSendData* data, bool inform,
                          bool first);
    static void CacheSend(const std::string& label, int netID, const NetSendData& data, bool inform = false,
                          bool first = false)
    {
        CacheSend(label, netID, &data, inform, first);
    }

    /// Collects `data`, when given, and sends that batch at once.
    static void ImmediateSend(const std::string& label, int netID, const NetSendData* data, bool inform,
                              bool first);

    /// 1 without an instance.
    static float Period();
    static void PauseOn();
    static void PauseOff();

    void Initialize() {}
    void Exit() { Clear(false); }

    /// Sends every batch first when `send` is set, then forgets them all.
    void Clear(bool send);

private:
    using Group = Engine::OrderedMap<int, Element>;

    static bool HasInstance();
    Group& GroupOf(bool inform, bool first);
    static void SendGroup(Group& group);

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override { Clear(false); }

    static inline Engine::Ref<NetCacheSendManager> ms_Instance;

    bool m_Pause = false;
    float m_Period = 1.0f;
    TimeRegulator m_Regulator{true};
    Group m_SendFirst;
    Group m_SendSecond;
    Group m_SendInform;

    ORVANE_TYPE(NetCacheSendManager, Engine::Component, m_Period)
};

} // namespace Orvane
