/*
 * Checks that readers of outside text refuse a document that goes on after a NUL byte, instead of
 * stopping there and accepting the first part. A table pairs each reader with a small valid
 * document and a lambda that reads it and says whether the expected content came out. The
 * fixture's helpers build the harder documents and turn both ways of refusing, a false result and
 * an exception, into one answer. Binary meshes and the options embedded in a catalog follow rules
 * of their own and are tried after the table.
 */
#include "engine/base/Digest.h"
#include "engine/base/Json.h"
#include "engine/content/CatalogFormat.h"
#include "engine/render/Gltf.h"
#include "kernel/boot/upgrade/ManifestUtils.h"
#include "kernel/core/json/JsonTable.h"
#include "kernel/core/json/JsonUtils.h"
#include "kernel/data/xml/XmlElement.h"
#include "kernel/data/xml/XmlParser.h"
#include "kernel/net/json/NetReceiveData.h"
#include "tests/support/KernelTest.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using namespace std::string_literals;

/// The readers of text that comes from outside: files, bundles, servers and the Java side.
class OutsideTextTest : public KernelTest
{
protected:
    // The smallest type that JsonUtils can fill; its default ID of 0 differs from the 1 in the
    // document, so a record left unfilled does not pass.
    struct Record
    {
        int ID = 0;

        ORVANE_TYPE(Record, void, ID)
    };

    static std::string Catalog()
    {
        // Exactly one bundle goes in, because the callers take a bundle count of 1, or a count
        // that is not 0, as success.
        CatalogDocument catalog;
        catalog.bundles.push_back({"ui.bundle", {"ui", "00ff", 7, 12}});
        catalog.assets.push_back({"UI/Main.prefab", 0, "", {"ui"}, {}});
        return catalog.ToText();
    }

    /// A catalog whose bundle options, which it holds as Base64, are followed by `after`.
    static std::string CatalogWithOptionsFollowedBy(const std::string& after)
    {
        nlohmann::json catalog = nlohmann::json::parse(Catalog());
        // The extra bytes must follow the decoded options, so the text is decoded, extended and
        // encoded again; added to the Base64 text itself they would not become part of the
        // options.
        const std::string options = *FromBase64(catalog["m_ExtraDataString"].get<std::string>());
        catalog["m_ExtraDataString"] = ToBase64(options + after);
        return catalog.dump();
    }

    static std::string Triangle()
    {
        // Three points of three floats are 9 * 4 = 36 bytes, the figure that both byteLength
        // entries below must match. The doubled braces are fmt's escape for a single one.
        const float positions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        return fmt::format(R"({{"asset": {{"version": "2.0"}},
            "meshes": [{{"primitives": [{{"attributes": {{"POSITION": 0}}}}]}}],
            "accessors": [{{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}}],
            "bufferViews": [{{"buffer": 0, "byteLength": 36}}],
            "buffers": [{{"byteLength": 36, "uri": "data:application/octet-stream;base64,{}"}}]}})",
                           ToBase64({reinterpret_cast<const char*>(positions), sizeof positions}));
    }

    /// A binary mesh file whose one chunk is `json`.
    static std::string Binary(const std::string& json)
    {
        // Writes four bytes, lowest first: 320 is 0x140 and becomes 40 01 00 00 in hex.
        const auto word = [](std::size_t value) {
            std::string bytes;
            for (int byte = 0; byte < 4; ++byte)
                bytes += static_cast<char>((value >> (8 * byte)) & 0xFF);
            return bytes;
        };
        // The 20 bytes ahead of the JSON are the 12-byte file header (magic, version, total
        // length) and the 8-byte chunk header (length, type). The total counts them, the chunk
        // length does not.
        return "glTF" + word(2) + word(20 + json.size()) + word(json.size()) + "JSON" + json;
    }

    bool ReadsManifestFile(const std::string& text)
    {
        // The same file is rewritten on each call, so every read sees just the text given last.
        m_Home.Write("manifest.xml", text);
        return ManifestUtils::LoadManifest(m_Home.Path("manifest.xml")).has_value();
    }

    /// Whether the reader took the text; a reader may also say no by throwing.
    static bool Takes(const std::function<bool()>& read)
    {
        try
        {
            return read();
        }
        catch (const std::exception&)
        {
            // Only exceptions derived from std::exception count as a refusal; anything else would
            // escape and fail the test.
            return false;
        }
    }
};

TEST_F(OutsideTextTest, EveryReaderRefusesATextThatGoesOnPastANul)
{
    const std::string manifest =
        "<AssetBundles><AssetBundle name='ui' hash='h'><deps/><assets><asset key='a.png'>UI/a.png</asset>"
        "</assets></AssetBundle></AssetBundles>";
    const struct
    {
        const char* reader;
        std::string document;
        // A std::function, because the manifest file entry captures the fixture while the others
        // capture nothing.
        std::function<bool(const std::string&)> read;
    } readers[] = {
        {"JSON", R"({"ID":1})", [](const std::string& text) { return ParseJson(text).is_object(); }},
        {"JSON record", R"({"ID":1})",
         [](const std::string& text) { return JsonUtils::Deserialize<Record>(text).ID == 1; }},
        {"JSON table", R"([{"ID":1,"name":"a"}])",
         [](const std::string& text) { return JsonTable("t", text).MaxKey() == 1; }},
        {"server message", R"({"ID":7,"ReceiveID":1})",
         [](const std::string& text) { return NetReceiveData(7, text).Jtoken().is_object(); }},
        {"catalog", Catalog(),
         [](const std::string& text) { return CatalogDocument::Parse(text).bundles.size() == 1; }},
        {"mesh", Triangle(), [](const std::string& text) { return ReadGltf(text).size() == 1; }},
        {"XML", "<root><a>1</a></root>",
         [](const std::string& text) { return XmlElement::Parse(text).children.size() == 1; }},
        {"XML table", "<root><a>1</a></root>",
         [](const std::string& text) { return XmlParser::LoadXmlBySecurity(text).has_value(); }},
        {"manifest", manifest,
         [](const std::string& text) { return ManifestUtils::LoadManifestByMemory(text).has_value(); }},
        {"manifest file", manifest, [this](const std::string& text) { return ReadsManifestFile(text); }},
    };
    for (const auto& [reader, document, read] : readers)
    {
        // The untouched document has to be accepted first; otherwise a broken sample would make
        // every refusal below pass for the wrong reason.
        EXPECT_TRUE(Takes([&] { return read(document); })) << reader;
        // The s suffix keeps the NUL, at which a plain literal would end. The tails are a lone
        // NUL, a NUL with a blank, one with junk, and one with a second complete copy, so neither
        // harmless nor valid text after the NUL is let through.
        for (const std::string& after : {"\0"s, "\0 "s, "\0garbage"s, "\0"s + document})
            EXPECT_FALSE(Takes([&] { return read(document + after); }))
                << reader << " took a NUL and " << after.size() - 1 << " bytes after it";
    }

    // A binary mesh's JSON may end in NUL padding, but not go on after it.
    EXPECT_TRUE(Takes([] { return ReadGltf(Binary(Triangle() + "\0\0 "s)).size() == 1; }));
    // The accepted case above ends in two NULs and a blank; here a closing brace follows the NUL,
    // which is content and not padding.
    EXPECT_FALSE(Takes([] { return ReadGltf(Binary(Triangle() + "\0 }"s)).size() == 1; }));

    // The catalog's bundle options are a document of their own.
    EXPECT_TRUE(
        Takes([] { return CatalogDocument::Parse(CatalogWithOptionsFollowedBy("")).bundles.size(); }));
    // The size serves as a bool, so one bundle reads as true. The case above, with nothing
    // appended, shows that decoding and encoding the options does no damage, which leaves the NUL
    // and the bracket as the cause of this refusal.
    EXPECT_FALSE(
        Takes([] { return CatalogDocument::Parse(CatalogWithOptionsFollowedBy("\0]"s)).bundles.size(); }));
}

} // namespace
} // namespace Orvane::Tests
