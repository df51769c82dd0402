#pragma once

#include "engine/base/Type.h"

namespace Orvane::Engine
{

/// A field that names an addressable asset without loading it.
struct AssetReference
{
    std::string address;

    ORVANE_TYPE(AssetReference, void, address)
};

/// A field that names a label.
struct LabelReference
{
    std::string label;

    ORVANE_TYPE(LabelReference, void, label)
};

/// An address or a label, in whichever form the caller has it. An unset reference gives the empty key.
struct AssetKey
{
    AssetKey(std::string key) : text(std::move(key)) {}
    AssetKey(std::string_view key) : text(key) {}
    AssetKey(const char* key) : text(key ? key : "") {}
    AssetKey(const AssetReference& reference) : text(reference.address) {}
    AssetKey(const LabelReference& reference) : text(reference.label) {}

    std::string text;
};

} // namespace Orvane::Engine
