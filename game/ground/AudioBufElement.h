#pragma once

#include "engine/ecs/Entity.h"

#include <cstdint>

namespace Orvane
{

enum class AudioType : std::int32_t
{
    Music = 0,
    Sound = 1,
};

/// A request in the world's audio mailbox.
struct AudioBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    AudioType audioType = AudioType::Music;
    std::int32_t audioID = 0;
};

} // namespace Orvane
