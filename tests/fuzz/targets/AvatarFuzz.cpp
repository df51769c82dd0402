/*
 * Feeds the input to the avatar code as one serialized modifier, as three category records, and to
 * the split and merge of dressed data. Each runs in its own Feed, so a refusal in one does not
 * keep the others from running.
 */
#include "kernel/media/avatar/CharacterModifier.h"
#include "tests/fuzz/targets/Fuzz.h"

ORVANE_FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvane;
    const AvatarBytes bytes(data, data + size);
    Fuzz::Feed([&] {
        CharacterModifier modifier;
        modifier.Deserialize(bytes);
        modifier.Serialize();
        CharacterModifyUtils::SplitData(&modifier);
    });
    // The same bytes as each of the three category records.
    Fuzz::Feed([&] {
        CharacterModifier modifier;
        modifier.LoadData(&bytes, &bytes, &bytes);
        modifier.Serialize();
    });
    Fuzz::Feed([&] { CharacterModifyUtils::SplitDressed(&bytes); });
    return Fuzz::Feed([&] { CharacterModifyUtils::MergeDressed(&bytes, &bytes, &bytes); });
}
