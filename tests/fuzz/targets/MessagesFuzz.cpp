#include "engine/scene/SceneObject.h"
#include "game/bullets/BulletIdentifyManager.h"
#include "kernel/net/NetBytesReceiveManager.h"
#include "kernel/net/NetDataWrapper.h"
#include "kernel/net/SynchronizationTimeManager.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/net/proto/money.pb.h"
#include "kernel/services/payment/NetworkMessager.h"
#include "sample/module/FieldReceiver.h"
#include "tests/fuzz/targets/Fuzz.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/stubs/logging.h>

#include <memory>
#include <unordered_map>

namespace
{

using namespace Orvane;
using google::protobuf::Descriptor;
using google::protobuf::FileDescriptor;

/// Every message of the protocol, in the order of their files, and the net id of those that have one.
struct Protocol
{
    std::vector<const Descriptor*> messages;
    std::unordered_map<const Descriptor*, std::uint16_t> ids;

    explicit Protocol(std::initializer_list<const FileDescriptor*> files)
    {
        for (const FileDescriptor* file : files)
        {
            std::unordered_map<std::string, std::uint16_t> byName;
            // The ids are named after their messages: "ID_SyncTransforms_S2C" or "Id_GetProductID_S2C".
            for (int e = 0; e < file->enum_type_count(); ++e)
                for (int v = 0; v < file->enum_type(e)->value_count(); ++v)
                {
                    const auto* value = file->enum_type(e)->value(v);
                    const std::string& name = value->name();
                    if (const std::size_t mark = name.find('_'); mark != std::string::npos)
                        byName.emplace(name.substr(mark + 1), static_cast<std::uint16_t>(value->number()));
                }
            for (int m = 0; m < file->message_type_count(); ++m)
            {
                const Descriptor* message = file->message_type(m);
                messages.push_back(message);
                if (const auto id = byName.find(message->name()); id != byName.end())
                    ids.emplace(message, id->second);
            }
        }
    }
};

Protocol* g_Protocol = nullptr;

/// A net frame as a server sends it: its length, the id, the body.
NetBytes Frame(std::uint16_t netID, std::span<const std::uint8_t> body)
{
    std::vector<std::uint8_t> frame;
    frame.reserve(body.size() + 6);
    for (const std::uint8_t byte : NetDataWrapper::Encode32(static_cast<std::uint32_t>(body.size() + 2)))
        frame.push_back(byte);
    for (const std::uint8_t byte : NetDataWrapper::Encode16(netID))
        frame.push_back(byte);
    frame.insert(frame.end(), body.begin(), body.end());
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(frame));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::Quiet();
    // The library's own complaints about what does not parse, such as text fields of no UTF-8, are no
    // finding.
    google::protobuf::SetLogHandler(nullptr);
    g_Protocol = new Protocol(
        {msg::SyncTransforms_S2C::descriptor()->file(), msg::GetProductID_S2C::descriptor()->file()});
    // The receivers that the client registers, as before the field opens: what arrives before it is dropped.
    Engine::SceneObject::Create("Network")->AddComponent<NetBytesReceiveManager>()->Initialize();
    SynchronizationTimeManager::Initialize();
    NetworkMessager::Initialize();
    BulletIdentifyManager::Initialize();
    NetBytesReceiveManager::AddReceiver<FieldReceiver>();
    return 0;
}

/// The first byte picks the message and the second how it arrives: as the body of a frame of its own id,
/// handed to the receivers; or the rest is a whole frame, header and all, for the receivers and for the
/// decoders of the other frame kinds.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const Descriptor* type = g_Protocol->messages[data[0] % g_Protocol->messages.size()];
    const std::span<const std::uint8_t> rest = Fuzz::Bytes(data + 2, size - 2);
    const std::unique_ptr<google::protobuf::Message> message(
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(type)->New());
    Fuzz::Feed([&] {
        if (message->ParseFromArray(rest.data(), static_cast<int>(rest.size())))
            message->SerializeAsString();
    });
    if (data[1] % 2 == 0)
    {
        const auto id = g_Protocol->ids.find(type);
        return Fuzz::Feed([&] {
            NetBytesReceiveManager::HandleResponse(Frame(id != g_Protocol->ids.end() ? id->second : 0, rest));
        });
    }
    const NetBytes frame = std::make_shared<const std::vector<std::uint8_t>>(rest.begin(), rest.end());
    Fuzz::Feed([&] { NetBytesReceiveManager::HandleResponse(frame); });
    std::uint16_t netID = 0;
    std::uint16_t shortError = 0;
    std::uint32_t longError = 0;
    std::int32_t simpleID = 0;
    Fuzz::Feed([&] { NetDataWrapper::Decode<msg::SyncHealths_S2C>(rest, netID, shortError); });
    Fuzz::Feed([&] { NetDataWrapper::Decode<msg::VerifyReceiptData_S2C>(rest, netID, longError); });
    return Fuzz::Feed([&] { NetDataWrapper::SimpleDecode<msg::ReqPay_S2C>(rest, simpleID); });
}
