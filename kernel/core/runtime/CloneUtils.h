#pragma once

#include "engine/base/Clone.h"
#include "engine/base/Json.h"

namespace Orvane
{

/// Deep copies of described values. For a polymorphic object, pass the pointer that owns it.
class CloneUtils
{
public:
    CloneUtils() = delete;

    /// An object that is met twice is copied once. A field that cannot be copied is logged and left as new.
    template <class T>
    static T DeepByReflect(const T& obj)
    {
        return Clone(obj, Engine::Cloner(&LogFailure));
    }

    /// The same, except that a field that cannot be copied throws `ConversionError`.
    template <class T>
    static T DeepByBinary(const T& obj)
    {
        return Engine::Clone(obj);
    }

    /// Goes through a document, which is a tree: an object that is met twice is copied twice, and a cycle, or
    /// a field that has no stored form, throws.
    template <class T>
    static T DeepByXml(const T& obj)
    {
        return Engine::FromJson<T>(Engine::ToJson(obj));
    }

private:
    static void LogFailure(const std::exception& error);
};

} // namespace Orvane
