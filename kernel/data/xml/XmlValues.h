#pragma once

#include "engine/base/Value.h"

namespace Orvane
{

/// The texts that stand for values in XML files, which are those that `StringConverter` reads.
class XmlValues
{
public:
    /// Throws when the text does not convert. An absent text is logged and gives the type's default.
    static Engine::Value Read(const std::optional<std::string>& text, const Engine::Type& type);

    /// Enumerations are numbers, items and entries stand between ";", and what is absent has no text.
    static std::string Write(Engine::TypedPointer value);
};

} // namespace Orvane
