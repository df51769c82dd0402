#pragma once

#include "engine/base/Text.h"
#include "engine/scene/Asset.h"

namespace Orvane::Engine
{

/// The content of a file, as text or as bytes.
class TextAsset final : public Asset
{
public:
    TextAsset() = default;
    explicit TextAsset(std::string content) : m_Content(std::move(content)) {}

    /// Without a byte-order mark.
    std::string Text() const { return std::string(WithoutByteOrderMark(m_Content)); }

    /// Valid while the asset lives.
    std::span<const std::uint8_t> Bytes() const { return AsBytes(m_Content); }

private:
    std::string m_Content;

    ORVANE_TYPE(TextAsset, Asset, m_Content)
};

} // namespace Orvane::Engine
