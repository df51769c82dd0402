/*
 * Packs a character's look into compact byte records and reads them back, whole or split into
 * head, hair and others. CharacterModifier holds one part object per flag; a record is a count
 * byte, then for each part its flag byte and its payload. Payloads carry no length of their own,
 * so each Deserialize must take exactly the bytes its Serialize wrote, or the next entry is read
 * from the wrong place. Save and Load move values between a part and the live scene, while the
 * utilities at the end split, merge and build whole records. A record that ends too early raises
 * AvatarRecordError.
 */
#include "kernel/media/avatar/CharacterModifier.h"

#include "engine/base/Numeric.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/HumanSOConfig.h"
#include "kernel/media/avatar/CharacterHead.h"

#include <cmath>
#include <limits>

namespace Orvane
{

namespace
{

// The flags a record may hold, in the order their names are listed. Deserialize and LoadCategory
// use the result of Create unchecked once IsKnown has passed, so each flag added here needs a case
// in Create.
constexpr CharacterModifyFlag mc_Flags[] = {CharacterModifyFlag::Part, CharacterModifyFlag::BlendShape,
                                            CharacterModifyFlag::Material, CharacterModifyFlag::Properties,
                                            CharacterModifyFlag::FaceMesh};
// Five groups of 7 bits give 35 bits, enough for the 31-bit limit on string lengths.
constexpr std::size_t mc_MaxVarintBytes = 5;
// What the RemoveData methods return when there was no entry to remove.
constexpr int mc_NoValue = -1;
constexpr float mc_MaxWeight = 100.0f;

// Matches one whole flag, so zero and combinations of flags are refused.
bool IsKnown(std::uint8_t flag)
{
    return std::ranges::any_of(
        mc_Flags, [flag](CharacterModifyFlag known) { return static_cast<std::uint8_t>(known) == flag; });
}

// Each type other than None falls into exactly one category, so splitting a look does not put a
// slot into two records. None belongs to no category and is left out of all three.
bool InCategory(CharacterPartType type, CharacterDataCategory category)
{
    switch (category)
    {
    case CharacterDataCategory::Head:
        return type == CharacterPartType::Head;
    case CharacterDataCategory::Hair:
        return type == CharacterPartType::Hair;
    case CharacterDataCategory::Others:
        return type != CharacterPartType::None && type != CharacterPartType::Head &&
               type != CharacterPartType::Hair;
    }
    return false;
}

/// The weight as the record keeps it: truncated toward zero, its low 8 bits.
std::uint8_t WeightByte(float weight)
{
    // For example, 37.9 becomes 37. Weights set through ModifyData lie between 0 and 100 and so
    // fit the byte.
    return static_cast<std::uint8_t>(Engine::Saturate<std::int32_t>(std::trunc(weight)) & 0xFF);
}

} // namespace

// Joins the names of the set flags with commas. If a bit is left that no known flag covers, the
// whole value is returned as a number instead, so nothing is hidden from the log.
std::string CharacterModifyFlagName(CharacterModifyFlag flag)
{
    const auto value = static_cast<std::uint32_t>(flag);
    if (value == 0)
        return "None";
    std::uint32_t known = 0;
    std::string names;
    for (const CharacterModifyFlag single : mc_Flags)
    {
        const auto bit = static_cast<std::uint32_t>(single);
        if ((value & bit) == 0)
            continue;
        known |= bit;
        names += (names.empty() ? "" : ", ") + std::string(Engine::EnumName(single));
    }
    return known == value ? names : std::to_string(value);
}

void AvatarRecordReader::Need(std::size_t count) const
{
    // Compares with what remains instead of adding to the position, so a huge count cannot wrap
    // around. The subtraction cannot wrap either, because the position moves on only after a
    // check.
    if (count > m_Bytes.size() - m_Position)
        throw AvatarRecordError("The avatar record ends before its data");
}

std::uint8_t AvatarRecordReader::ReadByte()
{
    Need(1);
    return m_Bytes[m_Position++];
}

// The low byte comes first: the bytes 0x34 0x12 give 0x1234.
std::uint16_t AvatarRecordReader::ReadUInt16()
{
    Need(2);
    const auto value = static_cast<std::uint16_t>(m_Bytes[m_Position] | (m_Bytes[m_Position + 1] << 8));
    m_Position += 2;
    return value;
}

std::uint32_t AvatarRecordReader::ReadUInt32()
{
    Need(4);
    std::uint32_t value = 0;
    // Goes from the last byte to the first, so the lowest byte ends up lowest: 0x78 0x56 0x34 0x12
    // gives 0x12345678.
    for (int index = 3; index >= 0; --index)
        value = (value << 8) | m_Bytes[m_Position + static_cast<std::size_t>(index)];
    m_Position += 4;
    return value;
}

// Reads a length in groups of 7 bits, lowest first, where a set high bit means another group
// follows, and then that many bytes of text. The bytes 0xAC 0x02 give 44 + (2 << 7) = 300.
std::string AvatarRecordReader::ReadString()
{
    // Wider than 32 bits because the fifth group is shifted by 28 and can reach bit 34; the range
    // test below needs the full value.
    std::uint64_t length = 0;
    for (std::size_t index = 0;; ++index)
    {
        // A sixth byte is refused before it is read, which also bounds the shift.
        if (index == mc_MaxVarintBytes)
            throw AvatarRecordError("The avatar record holds a malformed string length");
        const std::uint8_t part = ReadByte();
        length |= static_cast<std::uint64_t>(part & 0x7F) << (7 * index);
        if ((part & 0x80) == 0)
            break;
    }
    if (length > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        throw AvatarRecordError("The avatar record holds a malformed string length");
    // The length comes from the record: it is checked against what remains before anything is allocated.
    Need(static_cast<std::size_t>(length));
    std::string text(m_Bytes.begin() + static_cast<std::ptrdiff_t>(m_Position),
                     m_Bytes.begin() + static_cast<std::ptrdiff_t>(m_Position + length));
    m_Position += static_cast<std::size_t>(length);
    return text;
}

void AvatarRecordWriter::WriteUInt16(std::uint16_t value)
{
    m_Bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    m_Bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Low byte first, the order ReadUInt32 puts together again.
void AvatarRecordWriter::WriteUInt32(std::uint32_t value)
{
    for (int index = 0; index < 4; ++index)
        m_Bytes.push_back(static_cast<std::uint8_t>(value >> (8 * index)));
}

void AvatarRecordWriter::WriteString(const std::string& value)
{
    // The same limit ReadString applies, so a string that can be written is not refused for its
    // length when read.
    if (value.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw AvatarRecordError("The avatar string is too long");
    std::size_t length = value.size();
    // The body runs at least once, so an empty string still writes its single zero length byte.
    // For 300 the first group is 44 with the high bit set, 0xAC, and the second is 2.
    do
    {
        const auto part = static_cast<std::uint8_t>(length & 0x7F);
        length >>= 7;
        m_Bytes.push_back(length != 0 ? (part | 0x80) : part);
    } while (length != 0);
    m_Bytes.insert(m_Bytes.end(), value.begin(), value.end());
}

int CharacterModifyPart::RemoveData(CharacterPartType type)
{
    const auto found = m_Data.find(type);
    if (found == m_Data.end())
        return mc_NoValue;
    // Taken before the erase, which makes the iterator invalid.
    const int value = found->second;
    m_Data.erase(type);
    return value;
}

// Drops the types from Upper to Ornament, both included, and leaves the rest. It relies on the
// order of the enum: a type declared outside that range would survive. Walking the enum instead of
// the map avoids erasing from a map during its own iteration.
void CharacterModifyPart::RemoveOthers()
{
    for (const auto& enumerator : Engine::Enumerators<CharacterPartType>())
    {
        const auto type = static_cast<CharacterPartType>(enumerator.value);
        if (type >= CharacterPartType::Upper && type <= CharacterPartType::Ornament)
            m_Data.erase(type);
    }
}

void CharacterModifyPart::Log() const
{
    for (const auto& [type, value] : m_Data)
        LogManager::Debug(fmt::format("CharacterPart: {}->{}", type, value));
}

// One count byte, then three bytes per slot: two slots take 1 + 2 * 3 = 7 bytes. The value gets 16
// bits, so 0 to 65535 come back unchanged.
AvatarBytes CharacterModifyPart::Serialize() const
{
    AvatarRecordWriter writer;
    writer.WriteByte(static_cast<std::uint8_t>(m_Data.size()));
    for (const auto& [type, value] : m_Data)
    {
        writer.WriteByte(static_cast<std::uint8_t>(static_cast<std::int32_t>(type)));
        writer.WriteUInt16(static_cast<std::uint16_t>(value));
    }
    return writer.Take();
}

// Replaces what the part held. If a type occurs twice in the payload, the last value stays.
CharacterModifyPart& CharacterModifyPart::Deserialize(AvatarRecordReader& reader)
{
    m_Data.clear();
    const std::uint8_t count = reader.ReadByte();
    for (std::uint8_t index = 0; index < count; ++index)
    {
        const auto type = static_cast<CharacterPartType>(reader.ReadByte());
        m_Data[type] = reader.ReadUInt16();
    }
    Log();
    return *this;
}

void CharacterModifyBlendShape::ModifyData(int index, float weight)
{
    // Limits the weight to 0 to 100: 130 becomes 100 and -5 becomes 0. NaN fails both comparisons
    // and also becomes 0.
    m_Data[index] = weight > mc_MaxWeight ? mc_MaxWeight : (weight > 0.0f ? weight : 0.0f);
}

float CharacterModifyBlendShape::RemoveData(int index)
{
    const auto found = m_Data.find(index);
    if (found == m_Data.end())
        return static_cast<float>(mc_NoValue);
    const float weight = found->second;
    m_Data.erase(index);
    return weight;
}

void CharacterModifyBlendShape::Log() const
{
    for (const auto& [index, weight] : m_Data)
        LogManager::Debug(fmt::format("CharacterBlendShape: {}->{}", index, weight));
}

namespace
{

// Picks the first skinned renderer, inactive ones included, by the same rule as
// CharacterHead::Set. Save and Load both go through it, because a blend shape index has meaning
// only for the mesh it was taken from.
Engine::Ref<Engine::SkinnedMeshRenderer> HeadRenderer(const Engine::Ref<Engine::SceneObject>& head)
{
    if (!head)
        return nullptr;
    const auto renderers =
        head->GetComponentsInChildren<Engine::SkinnedMeshRenderer>(Engine::Inactive::Include);
    return renderers.empty() ? nullptr : renderers.front();
}

} // namespace

void CharacterModifyBlendShape::Save(Engine::Ref<Engine::SceneObject> head)
{
    const auto renderer = HeadRenderer(head);
    if (!renderer)
        return;
    // Cleared only once a renderer is found, so a missing head leaves the earlier weights in
    // place.
    m_Data.clear();
    for (int index = 0; index < renderer->BlendShapeCount(); ++index)
    {
        // Shapes without the prefix are not recorded, so Load leaves them as they are. The
        // fraction is cut here as it is when the byte is written.
        if (renderer->rig.blendShapes[static_cast<std::size_t>(index)].name.starts_with(Prefix))
            m_Data[index] = std::trunc(renderer->GetBlendShapeWeight(index));
    }
}

void CharacterModifyBlendShape::Load(Engine::Ref<Engine::SceneObject> head) const
{
    const auto renderer = HeadRenderer(head);
    if (m_Data.empty() || !renderer)
        return;
    // Goes by the shapes the mesh has, so a saved index beyond its count is ignored. Shapes
    // without a saved weight keep their current one.
    for (int index = 0; index < renderer->BlendShapeCount(); ++index)
    {
        if (const auto found = m_Data.find(index); found != m_Data.end())
            renderer->SetBlendShapeWeight(index, found->second);
    }
}

// Two count bytes, then two for the index and one for the weight: ten shapes take 2 + 10 * 3 = 32
// bytes.
AvatarBytes CharacterModifyBlendShape::Serialize() const
{
    AvatarRecordWriter writer;
    writer.WriteUInt16(static_cast<std::uint16_t>(m_Data.size()));
    for (const auto& [index, weight] : m_Data)
    {
        writer.WriteUInt16(static_cast<std::uint16_t>(index));
        writer.WriteByte(WeightByte(weight));
    }
    return writer.Take();
}

CharacterModifyBlendShape& CharacterModifyBlendShape::Deserialize(AvatarRecordReader& reader)
{
    m_Data.clear();
    const std::uint16_t count = reader.ReadUInt16();
    for (std::uint16_t item = 0; item < count; ++item)
    {
        const int index = reader.ReadUInt16();
        // The record holds whole weights, so a fraction given to ModifyData does not survive the
        // round trip: 37.9 returns as 37.
        m_Data[index] = static_cast<float>(reader.ReadByte());
    }
    return *this;
}

void CharacterModifyMaterial::Log() const
{
    if (m_Data > 0)
        LogManager::Debug("CharacterMaterial: " + std::to_string(m_Data));
}

void CharacterModifyMaterial::Save(Engine::Ref<Engine::SceneObject> root)
{
    // The head's -1 for no face material becomes 0, which fits the unsigned field and which Load
    // and Log treat as nothing set. Without a head the earlier value stays.
    if (const auto head = root ? root->GetComponent<CharacterHead>() : nullptr)
        m_Data = std::max(head->FaceMaterial(), 0);
}

void CharacterModifyMaterial::Load(Engine::Ref<Engine::SceneObject> root) const
{
    // The condition before the question mark covers both tests, so neither an id of 0 nor a null
    // root reaches GetComponent. ChangeFace finishes later, when the table and the material have
    // arrived.
    if (const auto head = m_Data > 0 && root ? root->GetComponent<CharacterHead>() : nullptr)
        head->ChangeFace(m_Data, FaceModifyType::Material);
}

AvatarBytes CharacterModifyMaterial::Serialize() const
{
    AvatarRecordWriter writer;
    writer.WriteUInt16(static_cast<std::uint16_t>(m_Data));
    return writer.Take();
}

CharacterModifyMaterial& CharacterModifyMaterial::Deserialize(AvatarRecordReader& reader)
{
    m_Data = reader.ReadUInt16();
    Log();
    return *this;
}

int CharacterModifyProperties::RemoveData(int key)
{
    const auto found = m_Data.find(key);
    if (found == m_Data.end())
        return mc_NoValue;
    const int value = found->second;
    m_Data.erase(key);
    return value;
}

void CharacterModifyProperties::Log() const
{
    for (const auto& [key, value] : m_Data)
        LogManager::Debug(fmt::format("CharacterProperties: {}->{}", key, value));
}

// Takes over the head's map of shader property ids to face ids in place of the old data. Without a
// head the old data stays.
void CharacterModifyProperties::Save(Engine::Ref<Engine::SceneObject> root)
{
    const auto head = root ? root->GetComponent<CharacterHead>() : nullptr;
    if (!head)
        return;
    m_Data.clear();
    for (const auto& [key, value] : head->Properties())
        m_Data[key] = value;
}

void CharacterModifyProperties::Load(Engine::Ref<Engine::SceneObject> root) const
{
    // An empty map is not passed on, so loading it leaves the layers on the head as they are.
    if (const auto head = !m_Data.empty() && root ? root->GetComponent<CharacterHead>() : nullptr)
        head->ChangeChartlet(m_Data);
}

// The key is a full int and takes four bytes, the face id takes two: three entries need 2 + 3 * 6
// = 20 bytes.
AvatarBytes CharacterModifyProperties::Serialize() const
{
    AvatarRecordWriter writer;
    writer.WriteUInt16(static_cast<std::uint16_t>(m_Data.size()));
    for (const auto& [key, value] : m_Data)
    {
        writer.WriteUInt32(static_cast<std::uint32_t>(key));
        writer.WriteUInt16(static_cast<std::uint16_t>(value));
    }
    return writer.Take();
}

CharacterModifyProperties& CharacterModifyProperties::Deserialize(AvatarRecordReader& reader)
{
    m_Data.clear();
    const std::uint16_t count = reader.ReadUInt16();
    for (std::uint16_t item = 0; item < count; ++item)
    {
        // The cast undoes the one in Serialize, so a negative key gets its sign back: 0xFFFFFFFF
        // is -1 again.
        const auto key = static_cast<std::int32_t>(reader.ReadUInt32());
        m_Data[key] = reader.ReadUInt16();
    }
    Log();
    return *this;
}

void CharacterModifyFaceMesh::InitData(std::string identifier, std::string url)
{
    m_Identifier = std::move(identifier);
    m_OSSUrl = std::move(url);
}

AvatarBytes CharacterModifyFaceMesh::Serialize() const
{
    // InitData or Deserialize must have set both strings. An empty string counts as set; a missing
    // one makes the whole record fail, since the exception passes through Write.
    if (!m_Identifier || !m_OSSUrl)
        throw AvatarRecordError("The face mesh has no identifier or address to write");
    AvatarRecordWriter writer;
    writer.WriteString(*m_Identifier);
    writer.WriteString(*m_OSSUrl);
    return writer.Take();
}

CharacterModifyFaceMesh& CharacterModifyFaceMesh::Deserialize(AvatarRecordReader& reader)
{
    // The two strings carry no tag, so they are told apart by their order alone, which must stay
    // that of Serialize.
    m_Identifier = reader.ReadString();
    m_OSSUrl = reader.ReadString();
    return *this;
}

// Takes ownership and replaces any part under the same flag. A null part is ignored, so it neither
// removes an entry nor puts a null where Write would use it.
void CharacterModifier::Modify(CharacterModifyFlag flag, std::unique_ptr<CharacterModifyBase> part)
{
    if (part)
        m_Modifies[flag] = std::move(part);
}

// Gives a new, empty part of the class that reads this flag's payload, or null for None and for a
// value that is not a single flag.
std::unique_ptr<CharacterModifyBase> CharacterModifier::Create(CharacterModifyFlag flag)
{
    switch (flag)
    {
    case CharacterModifyFlag::Part:
        return std::make_unique<CharacterModifyPart>();
    case CharacterModifyFlag::BlendShape:
        return std::make_unique<CharacterModifyBlendShape>();
    case CharacterModifyFlag::Material:
        return std::make_unique<CharacterModifyMaterial>();
    case CharacterModifyFlag::Properties:
        return std::make_unique<CharacterModifyProperties>();
    case CharacterModifyFlag::FaceMesh:
        return std::make_unique<CharacterModifyFaceMesh>();
    case CharacterModifyFlag::None:
        break;
    }
    return nullptr;
}

void CharacterModifier::LogMissing(CharacterModifyFlag flag)
{
    LogManager::Error("The modifier does not exist: " + CharacterModifyFlagName(flag));
}

// Copies a part by writing it to bytes and reading it back, so the copy holds what a record would
// keep, such as weights cut to whole numbers. Slots are refused here because SerializeCategory has
// to filter them by type.
std::unique_ptr<CharacterModifyBase> CharacterModifier::CloneModifier(CharacterModifyFlag flag,
                                                                      const CharacterModifyBase* source)
{
    if (!source || flag == CharacterModifyFlag::Part)
        return nullptr;
    std::unique_ptr<CharacterModifyBase> copy = Create(flag);
    if (!copy)
        return nullptr;
    const AvatarBytes payload = source->Serialize();
    AvatarRecordReader reader(payload);
    copy->Deserialize(reader);
    return copy;
}

// Writes the count, then flag and payload for each entry. The entries must not be null.
AvatarBytes CharacterModifier::Write(
    const Engine::OrderedMap<CharacterModifyFlag, std::unique_ptr<CharacterModifyBase>>& table)
{
    AvatarRecordWriter writer;
    writer.WriteByte(static_cast<std::uint8_t>(table.size()));
    for (const auto& [flag, part] : table)
    {
        writer.WriteByte(static_cast<std::uint8_t>(flag));
        writer.WriteBytes(part->Serialize());
    }
    return writer.Take();
}

AvatarBytes CharacterModifier::Serialize() const
{
    return Write(m_Modifies);
}

// Builds a smaller table for one category and writes it like a whole record. Slots are filtered by
// type; all other parts go with the head.
AvatarBytes CharacterModifier::SerializeCategory(CharacterDataCategory category) const
{
    Engine::OrderedMap<CharacterModifyFlag, std::unique_ptr<CharacterModifyBase>> second;
    for (const auto& [flag, part] : m_Modifies)
    {
        if (flag == CharacterModifyFlag::Part)
        {
            auto slots = std::make_unique<CharacterModifyPart>();
            static_cast<const CharacterModifyPart&>(*part).ForEach([&](CharacterPartType type, int value) {
                if (InCategory(type, category))
                    slots->ModifyData(type, value);
            });
            // A category without slots gets no slot entry. For hair and others the record is then
            // the single count byte 0.
            if (!slots->Data().empty())
                second.emplace(flag, std::move(slots));
        }
        else if (category == CharacterDataCategory::Head)
        {
            if (auto copy = CloneModifier(flag, part.get()))
                second.emplace(flag, std::move(copy));
        }
    }
    return Write(second);
}

CharacterModifier& CharacterModifier::Deserialize(const AvatarBytes* bytes)
{
    // Cleared before the null test, so null bytes leave an empty modifier instead of the old look.
    m_Modifies.clear();
    if (!bytes)
    {
        LogManager::Error("CharacterModifier deserialize bytes is null!");
        return *this;
    }
    AvatarRecordReader reader(*bytes);
    const std::uint8_t count = reader.ReadByte();
    for (std::uint8_t entry = 0; entry < count; ++entry)
    {
        const std::uint8_t value = reader.ReadByte();
        const auto flag = static_cast<CharacterModifyFlag>(value);
        if (!IsKnown(value))
        {
            LogManager::Error("The modifier is invalid: " + CharacterModifyFlagName(flag));
            continue;
        }
        std::unique_ptr<CharacterModifyBase> part = Create(flag);
        part->Deserialize(reader);
        // Without this test emplace would keep the first part and silently drop the second.
        if (ExistModifier(flag))
            throw AvatarRecordError("The avatar record holds " + CharacterModifyFlagName(flag) + " twice");
        m_Modifies.emplace(flag, std::move(part));
    }
    return *this;
}

// Overwrites the slots that the given parts name and keeps all others, creating the slot part if
// there is none yet.
void CharacterModifier::MergeParts(const CharacterModifyPart& parts)
{
    auto* target = ExistModifier(CharacterModifyFlag::Part)
                       ? dynamic_cast<CharacterModifyPart*>(m_Modifies.at(CharacterModifyFlag::Part).get())
                       : GetOrCreateModifier<CharacterModifyPart>(CharacterModifyFlag::Part);
    parts.ForEach([target](CharacterPartType type, int value) { target->ModifyData(type, value); });
}

// Adds a category record to what is already loaded, unlike Deserialize, which starts afresh. Null
// or empty bytes change nothing, and a repeated flag replaces or merges instead of throwing.
void CharacterModifier::LoadCategory(const AvatarBytes* bytes, CharacterDataCategory category)
{
    if (!bytes || bytes->empty())
        return;
    AvatarRecordReader reader(*bytes);
    const std::uint8_t count = reader.ReadByte();
    for (std::uint8_t entry = 0; entry < count; ++entry)
    {
        const std::uint8_t value = reader.ReadByte();
        if (!IsKnown(value))
            continue;
        const auto flag = static_cast<CharacterModifyFlag>(value);
        if (flag == CharacterModifyFlag::Part)
        {
            CharacterModifyPart parts;
            parts.Deserialize(reader);
            // Old clothes go first, so a piece missing from the new record is taken off. With
            // Upper 5 and Ornament 9 worn, a record holding only Upper 7 leaves Upper 7 and no
            // Ornament. Head and hair records just overwrite the slots they name.
            if (category == CharacterDataCategory::Others && ExistModifier(CharacterModifyFlag::Part))
                static_cast<CharacterModifyPart&>(*m_Modifies.at(CharacterModifyFlag::Part)).RemoveOthers();
            MergeParts(parts);
        }
        else if (category == CharacterDataCategory::Head)
        {
            std::unique_ptr<CharacterModifyBase> part = Create(flag);
            part->Deserialize(reader);
            Modify(flag, std::move(part));
        }
        // The hair and others records carry part entries only; any other flag is taken without a payload.
    }
}

// Clears once and then lays the three records over each other, so a slot named in more than one
// takes its value from the last. A null or empty record leaves its category unset.
void CharacterModifier::LoadData(const AvatarBytes* headBytes, const AvatarBytes* hairBytes,
                                 const AvatarBytes* othersBytes)
{
    Clear();
    LoadHead(headBytes);
    LoadHair(hairBytes);
    LoadOthers(othersBytes);
}

namespace
{

bool Filled(const AvatarBytes* bytes)
{
    return bytes && !bytes->empty();
}

} // namespace

CharacterModifyUtils::Split CharacterModifyUtils::SplitData(const CharacterModifier* modifier)
{
    if (!modifier)
        return {};
    return {modifier->SerializeHead(), modifier->SerializeHair(), modifier->SerializeOthers()};
}

// The result is never null: if all three records are missing, it is a modifier without entries.
std::unique_ptr<CharacterModifier> CharacterModifyUtils::MergeData(const AvatarBytes* head,
                                                                   const AvatarBytes* hair,
                                                                   const AvatarBytes* others)
{
    auto modifier = std::make_unique<CharacterModifier>();
    modifier->LoadData(head, hair, others);
    return modifier;
}

CharacterModifyUtils::Split CharacterModifyUtils::SplitDressed(const AvatarBytes* dressed)
{
    // No record gives three empty ones; a record cut short throws from Deserialize instead.
    if (!Filled(dressed))
        return {};
    CharacterModifier modifier;
    modifier.Deserialize(dressed);
    return SplitData(&modifier);
}

std::optional<AvatarBytes> CharacterModifyUtils::MergeDressed(const AvatarBytes* head,
                                                              const AvatarBytes* hair,
                                                              const AvatarBytes* others)
{
    // One filled record is enough to merge. The empty optional tells the caller that there was no
    // input, which differs from a valid record with no entries.
    if (!Filled(head) && !Filled(hair) && !Filled(others))
        return std::nullopt;
    return MergeData(head, hair, others)->Serialize();
}

std::optional<AvatarBytes> CharacterModifyUtils::MergeOthers(const AvatarBytes* src,
                                                             const AvatarBytes* others)
{
    // With either side missing, the source goes back byte for byte without being parsed. An empty
    // source stays empty, and a null one gives no value.
    if (!Filled(src) || !Filled(others))
        return src ? std::optional<AvatarBytes>(*src) : std::nullopt;
    CharacterModifier modifier;
    modifier.Deserialize(src);
    modifier.LoadOthers(others);
    return modifier.Serialize();
}

// Replaces the caller's map with the table's default slots for this gender. The map is cleared
// only when a row with slots was found, so after a failure it still holds what the caller put in.
void CharacterModifyUtils::FillDefaultParts(Gender gender, Engine::OrderedMap<CharacterPartType, int>* parts)
{
    if (!parts)
        return;
    const auto* table = DataSOManager::Get<HumanSOConfig>();
    const HumanSOData* row = table ? table->Get(static_cast<int>(gender)) : nullptr;
    if (!row)
        return LogManager::Error("HumanSOConfig data not found: " + std::to_string(static_cast<int>(gender)));
    if (row->parts.empty())
        return;
    parts->clear();
    for (const auto& [type, value] : row->parts)
        (*parts)[type] = value;
}

// Returns the default look as four records in a fixed order: whole, head, hair, others. If the
// table has no defaults for the gender, the records are still written, just without slots.
std::array<AvatarBytes, 4> CharacterModifyUtils::DefaultDressed(Gender gender)
{
    CharacterModifier modifier;
    auto* parts = modifier.GetOrCreateModifier<CharacterModifyPart>(CharacterModifyFlag::Part);
    Engine::OrderedMap<CharacterPartType, int> defaults;
    FillDefaultParts(gender, &defaults);
    for (const auto& [type, value] : defaults)
        parts->ModifyData(type, value);
    return {modifier.Serialize(), modifier.SerializeHead(), modifier.SerializeHair(),
            modifier.SerializeOthers()};
}

} // namespace Orvane
