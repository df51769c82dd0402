#pragma once

#include "kernel/core/io/FileUtils.h"
#include "kernel/data/xml/XmlRows.h"
#include "kernel/data/xml/XmlValues.h"

namespace Orvane
{

/// Fills maps from XML tables, and stores objects as XML: one child element for each declared field and
/// property, named after it. What is wrong with a text is logged, and what was read before it stays.
class XmlAddressParser
{
public:
    /// Refills the map from the table at an address. A table that is missing or no XML leaves the map as it
    /// was.
    template <class Key>
    static bool FillAddressMap(std::string_view key, XmlRows<Key>& map)
    {
        const auto fill = [&](const XmlElement& xml) { FillMap(xml, map); };
        return !key.empty() && ReadTable(XmlDocument(FileUtils::LoadAddressBytes(key)),
                                         "Addressable asset not exist: ", key, fill);
    }

    /// The same from `FileUtils::LoadModeBytes`.
    template <class Key>
    static bool FillModeMap(std::string_view filename, XmlRows<Key>& map)
    {
        const auto fill = [&](const XmlElement& xml) { FillMap(xml, map); };
        return !filename.empty() && ReadTable(XmlDocument(FileUtils::LoadModeBytes(filename)),
                                              "File asset not exist: ", filename, fill);
    }

    /// The same from the text of the table `name`, which has been read already; any thread may call it. An
    /// empty text is logged with `complaint` + `name`.
    template <class Key>
    static bool FillTextMap(std::string_view content, std::string_view complaint, std::string_view name,
                            XmlRows<Key>& map)
    {
        const auto fill = [&](const XmlElement& xml) { FillMap(xml, map); };
        return ReadTable(content, complaint, name, fill);
    }

    /// Elements that name no member are ignored; the first failure ends the fill.
    template <class T>
    static void LoadXml(std::string_view content, T& obj)
    {
        FillObject(content, Engine::TypedPointer::To(obj));
    }

    /// Nothing when the text is missing or empty. A text that cannot be read in full leaves what came before
    /// the fault, with one error line that names the file.
    template <class T>
    static std::optional<T> LoadFileXml(std::string_view filename)
    {
        const std::string content = XmlDocument(FileUtils::LoadFileBytes(filename));
        std::optional<T> loaded;
        if (!content.empty())
            FillObject(content, Engine::TypedPointer::To(loaded.emplace()), filename);
        return loaded;
    }

    template <class T>
    static std::optional<T> LoadAddressXml(std::string_view key)
    {
        return LoadNew<T>(XmlDocument(FileUtils::LoadAddressBytes(key)), LoadXml<T>);
    }

    /// Refills the list from a table with integer keys. A member named "id", in any case, takes the key;
    /// inherited members are not filled.
    template <class T>
    static void LoadXmlList(std::string_view content, std::vector<T>& list)
    {
        if (content.empty())
            return;
        list.clear();
        FillList(content, [&] { return Engine::TypedPointer::To(list.emplace_back()); });
    }

    template <class T>
    static std::optional<std::vector<T>> LoadFileXmlList(std::string_view filename)
    {
        return LoadNew<std::vector<T>>(XmlDocument(FileUtils::LoadFileBytes(filename)), LoadXmlList<T>);
    }

    template <class T>
    static std::optional<std::vector<T>> LoadAddressXmlList(std::string_view key)
    {
        return LoadNew<std::vector<T>>(XmlDocument(FileUtils::LoadAddressBytes(key)), LoadXmlList<T>);
    }

    /// True when the file was written. A value with "<" or ">", or a name that is no tag, throws `XmlError`.
    template <class T>
    static bool SaveXml(std::string_view filename, const T& obj, std::string_view rootName)
    {
        return FileUtils::SaveText(filename, ToElement(Engine::TypedPointer::To(obj), rootName).ToString());
    }

    /// The same with a row `attrName` for each item. An empty list is not written.
    template <class T>
    static bool SaveXmlList(std::string_view filename, const std::vector<T>& list, std::string_view rootName,
                            std::string_view attrName)
    {
        XmlElement root = XmlElement::Create(rootName);
        for (const T& item : list)
            root.children.push_back(ToElement(Engine::TypedPointer::To(item), attrName));
        return !list.empty() && FileUtils::SaveText(filename, root.ToString());
    }

private:
    template <class Key>
    static void FillMap(const XmlElement& xml, XmlRows<Key>& map)
    {
        map.clear();
        XmlRowReader{.table = xml, .repeatsAreErrors = true}.Read(map, [](const XmlElement& key) {
            return XmlValues::Read(key.RequiredText(), Engine::TypeOf<Key>()).template To<Key>();
        });
    }

    template <class T>
    static std::optional<T> LoadNew(std::string_view content, void (*load)(std::string_view, T&))
    {
        std::optional<T> loaded;
        if (!content.empty())
            load(content, loaded.emplace());
        return loaded;
    }

    static bool ReadTable(std::string_view content, std::string_view complaint, std::string_view name,
                          const std::function<void(const XmlElement&)>& fill);
    /// A fault in the text is logged with its `source`, when it has one.
    static void FillObject(std::string_view content, Engine::TypedPointer object,
                           std::string_view source = {});
    static void FillList(std::string_view content, const std::function<Engine::TypedPointer()>& append);
    static XmlElement ToElement(Engine::TypedPointer object, std::string_view tag);
};

} // namespace Orvane
