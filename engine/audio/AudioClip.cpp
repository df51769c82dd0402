/*
 * Registers the decoder for sound files: DecodeSound does the decoding at once, and the step it
 * returns only moves the finished samples into a new clip.
 */
#include "engine/audio/AudioClip.h"

#include "engine/base/AtLoad.h"
#include "engine/content/AssetImporter.h"

namespace Orvane::Engine
{
namespace
{

AssetImporter::Finish DecodeSound(const std::string& bytes)
{
    return [samples = Mixer::Decode(bytes)](ImportContext& context) mutable {
        context.Add(Asset::Create<AudioClip>(std::move(samples)));
    };
}

const AtLoad registered{[] {
    AssetImporters::Register({".ogg", ".wav"}, {.types = {&TypeOf<AudioClip>}, .decode = DecodeSound});
}};

} // namespace

// Shared ownership lets a voice that is still playing keep the samples after the clip is gone.
AudioClip::AudioClip(AudioSamples samples) : m_Samples(std::make_shared<AudioSamples>(std::move(samples))) {}

} // namespace Orvane::Engine
