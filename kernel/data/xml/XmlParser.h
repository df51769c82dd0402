#pragma once

#include "engine/base/Type.h"
#include "kernel/data/xml/BehaviorParseNode.h"
#include "kernel/data/xml/XmlRows.h"

namespace Orvane
{

/// Reads XML tables into maps of texts, of records or of behaviour trees.
///
/// A file comes from the bundles in release mode; otherwise from the built-in resources, or, when
/// `mainThread` is false, from the bundle-resource folder. Operations that give an optional or a bool log
/// their failures; the others throw `XmlError`.
class XmlParser
{
public:
    using BehaviorMap = Engine::OrderedMap<int, BehaviorParseNode>;

    static std::optional<XmlElement> LoadXmlBySecurity(std::string_view xml);

    /// The table's bytes as they stand, for `LoadXmlBySecurity`, which reads them in the encoding that they
    /// declare. A failure is logged and gives the empty text.
    static std::string LoadText(std::string_view filename, bool mainThread);

    /// Rows whose key is empty or "0" are left out. `key` receives the file's name without folder and
    /// extension.
    static XmlRows<std::string> LoadStringMap(const XmlElement& xml);
    static XmlRows<std::string> LoadStringMap(std::string_view filename, std::string& key, bool mainThread);
    static std::optional<XmlRows<std::string>> LoadStringMap(std::string_view filename, bool mainThread);

    /// Column names lose a type suffix. `src` names the table in messages.
    static XmlRows<int> LoadIntMap(const XmlElement& xml, std::string_view src);
    static std::optional<XmlRows<int>> LoadIntMap(std::string_view filename, bool mainThread);

    /// A row is an id and a "tree" element. Each value is a `Root` record whose one child is the tree's top
    /// node.
    static BehaviorMap LoadBehaviorMap(const XmlElement& xml, std::string_view src);
    static std::optional<BehaviorMap> LoadBehaviorMap(std::string_view filename, bool mainThread);

    /// Adds a `T` for each row of a plain file whose key is not in the map yet. The declared fields take the
    /// columns of their names, and one named "key" takes the row's key.
    template <class T>
    static bool LoadFileMap(std::string_view filename, Engine::OrderedMap<std::string, T>& map)
    {
        return LoadRecords(filename, [&](const std::string& key) {
            const auto [entry, isNew] = map.try_emplace(key);
            return isNew ? Engine::TypedPointer::To(entry->second) : Engine::TypedPointer();
        });
    }

private:
    /// `add` gives the new record for a key, or null when the key is taken.
    static bool LoadRecords(std::string_view filename,
                            const std::function<Engine::TypedPointer(const std::string&)>& add);
};

} // namespace Orvane
