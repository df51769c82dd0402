#pragma once

#include "engine/base/OrderedMap.h"
#include "engine/scene/SceneObject.h"
#include "kernel/data/tables/AvatarTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Orvane
{

using AvatarBytes = std::vector<std::uint8_t>;

/// A record that ends early or holds a malformed length. The entries read before it stay.
struct AvatarRecordError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

/// The printed name of a flag: its name, the names of its bits joined by ", ", or else its number.
std::string CharacterModifyFlagName(CharacterModifyFlag flag);

/// Reads the fields of an avatar record, checking each length against the bytes that remain.
class AvatarRecordReader
{
public:
    explicit AvatarRecordReader(const AvatarBytes& bytes) : m_Bytes(bytes) {}

    std::uint8_t ReadByte();
    std::uint16_t ReadUInt16();
    std::uint32_t ReadUInt32();
    std::string ReadString();
    std::size_t Position() const { return m_Position; }

private:
    void Need(std::size_t count) const;

    const AvatarBytes& m_Bytes;
    std::size_t m_Position = 0;
};

/// Writes the fields of an avatar record: little-endian integers, strings with a varint length.
class AvatarRecordWriter
{
public:
    void WriteByte(std::uint8_t value) { m_Bytes.push_back(value); }
    void WriteUInt16(std::uint16_t value);
    void WriteUInt32(std::uint32_t value);
    void WriteString(const std::string& value);
    void WriteBytes(const AvatarBytes& bytes) { m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end()); }
    AvatarBytes Take() { return std::move(m_Bytes); }

private:
    AvatarBytes m_Bytes;
};

/// One kind of change to a character. Its payload is its own bytes in an avatar record.
class CharacterModifyBase
{
public:
    virtual ~CharacterModifyBase() = default;

    virtual AvatarBytes Serialize() const = 0;
    virtual CharacterModifyBase& Deserialize(AvatarRecordReader& reader) = 0;

protected:
    std::int32_t m_Version = 2025;
};

/// The dress item worn in each body slot.
class CharacterModifyPart final : public CharacterModifyBase
{
public:
    const Engine::OrderedMap<CharacterPartType, int>& Data() const { return m_Data; }
    void ModifyData(CharacterPartType type, int value) { m_Data[type] = value; }
    /// The value of the slot, or -1.
    int RemoveData(CharacterPartType type);
    /// Removes the slots of the declared types `Upper` to `Ornament`.
    void RemoveOthers();
    template <class Action>
    void ForEach(Action action) const
    {
        for (const auto& [type, value] : m_Data)
            action(type, value);
    }
    void Log() const;

    AvatarBytes Serialize() const override;
    CharacterModifyPart& Deserialize(AvatarRecordReader& reader) override;

private:
    Engine::OrderedMap<CharacterPartType, int> m_Data;
};

/// Face-shaping weights of the head mesh, by shape index, from 0 to 100.
class CharacterModifyBlendShape final : public CharacterModifyBase
{
public:
    static constexpr char Prefix[] = "Shaping_";

    const Engine::OrderedMap<int, float>& Data() const { return m_Data; }
    void Clear() { m_Data.clear(); }
    void ModifyData(int index, float weight);
    float RemoveData(int index);
    template <class Action>
    void ForEach(Action action) const
    {
        for (const auto& [index, weight] : m_Data)
            action(index, weight);
    }
    void Log() const;
    /// Takes the face-shaping weights of the head's first skinned renderer, truncated to whole numbers.
    void Save(Engine::Ref<Engine::SceneObject> head);
    /// Sets the stored weights on the head's first skinned renderer; indices beyond its shapes are ignored.
    void Load(Engine::Ref<Engine::SceneObject> head) const;

    AvatarBytes Serialize() const override;
    CharacterModifyBlendShape& Deserialize(AvatarRecordReader& reader) override;

private:
    Engine::OrderedMap<int, float> m_Data;
};

/// The face material id; 0 or less means none.
class CharacterModifyMaterial final : public CharacterModifyBase
{
public:
    int Data() const { return m_Data; }
    void SetData(int data) { m_Data = data; }
    void Log() const;
    /// The face material of the root's `CharacterHead`; its -1 for the initial material is kept as 0.
    void Save(Engine::Ref<Engine::SceneObject> root);
    void Load(Engine::Ref<Engine::SceneObject> root) const;

    AvatarBytes Serialize() const override;
    CharacterModifyMaterial& Deserialize(AvatarRecordReader& reader) override;

private:
    int m_Data = 0;
};

/// Face layers: the numeric id of a shader property to the face id shown in it.
class CharacterModifyProperties final : public CharacterModifyBase
{
public:
    const Engine::OrderedMap<int, int>& Data() const { return m_Data; }
    void Clear() { m_Data.clear(); }
    void ModifyData(int key, int value) { m_Data[key] = value; }
    int RemoveData(int key);
    template <class Action>
    void ForEach(Action action) const
    {
        for (const auto& [key, value] : m_Data)
            action(key, value);
    }
    void Log() const;
    /// The face layers of the root's `CharacterHead`.
    void Save(Engine::Ref<Engine::SceneObject> root);
    void Load(Engine::Ref<Engine::SceneObject> root) const;

    AvatarBytes Serialize() const override;
    CharacterModifyProperties& Deserialize(AvatarRecordReader& reader) override;

private:
    Engine::OrderedMap<int, int> m_Data;
};

/// A reconstructed face: the name of its archive and the address it is downloaded from.
class CharacterModifyFaceMesh final : public CharacterModifyBase
{
public:
    static constexpr char MaleTemplateName[] = "template_male_tri_full";
    static constexpr char FemaleTemplateName[] = "template_female_tri_full";
    static constexpr char ObjName[] = "face_nicp.obj";
    static constexpr char FaceColorPngName[] = "head_color.png";
    static constexpr char FaceNorPngName[] = "head_normals.png";
    static constexpr char BodyColorPngName[] = "body_color.png";
    static constexpr char BrowColorPngName[] = "brow_color.png";
    static constexpr char EyeColorPngName[] = "eye_color.png";
    /// The folder of the face archives, under the persistent data folder.
    static constexpr char FacesFolder[] = "Faces";

    /// Downloads the face archive once per identifier, unpacks it, moves every head vertex onto the
    /// reconstructed face through the gender's template and lays the face textures on the head's materials.
    /// An identifier that is no plain name, a missing head or a broken archive changes nothing.
    void Reconstruct(Engine::Ref<Engine::SceneObject> head, Gender gender) const;
    /// Where the archive is unpacked, and where it is kept; empty for an identifier that is no plain name.
    std::string FoldPath() const;
    std::string ZipPath() const;

    void InitData(std::string identifier, std::string url);
    std::pair<std::optional<std::string>, std::optional<std::string>> TupleDate() const
    {
        return {m_Identifier, m_OSSUrl};
    }

    /// Both strings must be set.
    AvatarBytes Serialize() const override;
    CharacterModifyFaceMesh& Deserialize(AvatarRecordReader& reader) override;

private:
    std::optional<std::string> m_Identifier;
    std::optional<std::string> m_OSSUrl;
};

/// An avatar's customisation: at most one modify part of each kind, written and read as avatar records (the
/// whole record, or the head, hair and others records that together carry the same). Main thread only.
class CharacterModifier
{
public:
    void Clear() { m_Modifies.clear(); }
    bool ExistModifier(CharacterModifyFlag flag) const { return m_Modifies.contains(flag); }

    /// Null for another kind; a missing entry is logged.
    template <class T>
    T* GetModifier(CharacterModifyFlag flag) const
    {
        const auto found = m_Modifies.find(flag);
        if (found == m_Modifies.end())
        {
            LogMissing(flag);
            return nullptr;
        }
        return dynamic_cast<T*>(found->second.get());
    }

    template <class T>
    T* GetOrCreateModifier(CharacterModifyFlag flag)
    {
        if (!ExistModifier(flag))
        {
            std::unique_ptr<CharacterModifyBase> created = Create(flag);
            if (!created)
            {
                LogMissing(flag);
                return nullptr;
            }
            m_Modifies.emplace(flag, std::move(created));
        }
        return dynamic_cast<T*>(m_Modifies.at(flag).get());
    }

    void Modify(CharacterModifyFlag flag, std::unique_ptr<CharacterModifyBase> part);
    void Remove(CharacterModifyFlag flag) { m_Modifies.erase(flag); }
    const Engine::OrderedMap<CharacterModifyFlag, std::unique_ptr<CharacterModifyBase>>& Modifies() const
    {
        return m_Modifies;
    }

    AvatarBytes Serialize() const;
    AvatarBytes SerializeHead() const { return SerializeCategory(CharacterDataCategory::Head); }
    AvatarBytes SerializeHair() const { return SerializeCategory(CharacterDataCategory::Hair); }
    AvatarBytes SerializeOthers() const { return SerializeCategory(CharacterDataCategory::Others); }

    /// Replaces the table by the whole record's entries; null bytes are logged and leave it empty. Throws
    /// `AvatarRecordError` for a record cut short, a malformed string or a flag given twice.
    CharacterModifier& Deserialize(const AvatarBytes* bytes);
    CharacterModifier& Deserialize(const AvatarBytes& bytes) { return Deserialize(&bytes); }

    /// Merge one category record into the table; null or empty bytes change nothing.
    void LoadHead(const AvatarBytes* bytes) { LoadCategory(bytes, CharacterDataCategory::Head); }
    void LoadHair(const AvatarBytes* bytes) { LoadCategory(bytes, CharacterDataCategory::Hair); }
    void LoadOthers(const AvatarBytes* bytes) { LoadCategory(bytes, CharacterDataCategory::Others); }
    void LoadData(const AvatarBytes* headBytes, const AvatarBytes* hairBytes, const AvatarBytes* othersBytes);

    /// An empty part of the kind, or null for `None` and any undeclared flag.
    static std::unique_ptr<CharacterModifyBase> Create(CharacterModifyFlag flag);

private:
    static void LogMissing(CharacterModifyFlag flag);
    static std::unique_ptr<CharacterModifyBase> CloneModifier(CharacterModifyFlag flag,
                                                              const CharacterModifyBase* source);
    static AvatarBytes Write(
        const Engine::OrderedMap<CharacterModifyFlag, std::unique_ptr<CharacterModifyBase>>& table);
    AvatarBytes SerializeCategory(CharacterDataCategory category) const;
    void LoadCategory(const AvatarBytes* bytes, CharacterDataCategory category);
    void MergeParts(const CharacterModifyPart& parts);

    Engine::OrderedMap<CharacterModifyFlag, std::unique_ptr<CharacterModifyBase>> m_Modifies;
};

/// Conversions between whole and split records, and default records.
class CharacterModifyUtils
{
public:
    CharacterModifyUtils() = delete;

    static constexpr char BoneRootHigh[] = "CC_Base_BoneRoot";
    static constexpr char BoneRootLow[] = "RL_BoneRoot";

    struct Split
    {
        std::optional<AvatarBytes> head;
        std::optional<AvatarBytes> hair;
        std::optional<AvatarBytes> others;
    };

    static Split SplitData(const CharacterModifier* modifier);
    static std::unique_ptr<CharacterModifier> MergeData(const AvatarBytes* head, const AvatarBytes* hair,
                                                        const AvatarBytes* others);
    static Split SplitDressed(const AvatarBytes* dressed);
    static std::optional<AvatarBytes> MergeDressed(const AvatarBytes* head, const AvatarBytes* hair,
                                                   const AvatarBytes* others);
    /// `src` itself unless both are present and not empty.
    static std::optional<AvatarBytes> MergeOthers(const AvatarBytes* src, const AvatarBytes* others);
    static void FillDefaultParts(Gender gender, Engine::OrderedMap<CharacterPartType, int>* parts);
    /// Whole, head, hair and others records of the gender's default parts.
    static std::array<AvatarBytes, 4> DefaultDressed(Gender gender);
};

} // namespace Orvane
