#include "kernel/net/NetDataWrapper.h"
#include "kernel/net/proto/KernelMsg.pb.h"

#include <gtest/gtest.h>

namespace Orvane
{
namespace
{

msg::SyncTransforms_S2C Transforms(std::initializer_list<std::uint32_t> ids)
{
    msg::SyncTransforms_S2C message;
    for (const std::uint32_t id : ids)
    {
        msg::NetTransform& transform = *message.add_transforms();
        transform.set_uniqueid(id);
        transform.mutable_position()->set_x(static_cast<float>(id));
        transform.set_scale(1.0f);
    }
    return message;
}

TEST(NetFrameTest, AFrameDecodedIntoAKeptMessageLeavesNothingOfTheLongerOneBeforeIt)
{
    msg::SyncTransforms_S2C kept;
    std::uint16_t netID = 0;
    const NetBytes longer = NetDataWrapper::Encode(msg::ID_SyncTransforms_S2C, Transforms({3, 4, 5}));
    const NetBytes shorter = NetDataWrapper::Encode(msg::ID_SyncTransforms_S2C, Transforms({7}));

    ASSERT_TRUE(NetDataWrapper::DecodeInto(kept, *longer, netID));
    EXPECT_EQ(netID, msg::ID_SyncTransforms_S2C);
    ASSERT_EQ(kept.transforms_size(), 3);
    EXPECT_EQ(kept.transforms(2).uniqueid(), 5u);

    ASSERT_TRUE(NetDataWrapper::DecodeInto(kept, *shorter, netID));
    ASSERT_EQ(kept.transforms_size(), 1);
    EXPECT_EQ(kept.transforms(0).uniqueid(), 7u);
    EXPECT_EQ(kept.transforms(0).position().x(), 7.0f);

    // A frame without a body is an empty message, whatever came before.
    const NetBytes empty = NetDataWrapper::Encode(msg::ID_SyncTransforms_S2C, msg::SyncTransforms_S2C{});
    ASSERT_TRUE(NetDataWrapper::DecodeInto(kept, *empty, netID));
    EXPECT_EQ(kept.transforms_size(), 0);
}

TEST(NetFrameTest, AFrameTooShortOrCutOffIsRefusedWhenDecodedIntoAKeptMessage)
{
    msg::SyncTransforms_S2C kept = Transforms({1});
    std::uint16_t netID = 0;
    const std::vector<std::uint8_t> stub{1, 0, 0, 0, 9};
    EXPECT_FALSE(NetDataWrapper::DecodeInto(kept, stub, netID));
    EXPECT_EQ(kept.transforms_size(), 1) << "a refused frame changes nothing";

    // A length that runs beyond the bytes received.
    std::vector<std::uint8_t> cut(*NetDataWrapper::Encode(msg::ID_SyncTransforms_S2C, Transforms({1, 2})));
    cut.resize(cut.size() - 3);
    EXPECT_THROW(NetDataWrapper::DecodeInto(kept, cut, netID), ProtobufError);
}

} // namespace
} // namespace Orvane
