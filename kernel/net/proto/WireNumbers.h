#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace google::protobuf
{
class Descriptor;
class FieldDescriptor;
class Message;
} // namespace google::protobuf

namespace Orvane
{

/// The check that every message from a peer passes before anything takes its numbers: a float or double that
/// is NaN or infinite means nothing on the field, and one taken in would spread to every position, turn or
/// damage that is reckoned from it, and on to every other client that hears of it.
///
/// Where the entries of a message stand on their own (the transforms of a frame, the buildings that the
/// server makes), an entry that holds such a number is refused and the others are taken; a message whose
/// numbers belong together (a hit, a shot) is refused whole. `Kinds` says which for every message of the
/// field.
///
/// The check reads the encoded body, before or after the parse, along a plan of the fields that hold numbers
/// that is made once for each kind; it costs less than the parse of the same body. The same walk counts the
/// entries of the message's lists, which bound what a peer may send. Any thread may use it.
class WireNumbers
{
public:
    /// The fields of a message type that hold floats or doubles, however deep.
    struct Plan;

    /// How the numbers of one kind of message are checked.
    struct Kind
    {
        std::uint16_t netID = 0;
        const google::protobuf::Descriptor* type = nullptr;
        /// The repeated message field whose entries stand on their own; null where the message is refused
        /// whole.
        const google::protobuf::FieldDescriptor* entries = nullptr;
        const Plan* plan = nullptr;

        /// Whether the message has entries that stand on their own and that hold floats or doubles: those
        /// whose entries a check may refuse one by one.
        bool EntriesHoldNumbers() const;
    };

    /// What the check of one body found.
    struct Verdict
    {
        /// The message is refused whole: it has no entries that stand on their own, or it holds what is no
        /// number outside them.
        bool whole = false;
        /// The entries that hold what is no number, by their index, in order.
        std::vector<int> refused;
        /// How many entries the body holds; counted only where some are refused.
        int entries = 0;
        /// The most entries that one list of the message's own fields holds, as the parse takes them; a
        /// packed list counts its values. Lists within its fields are not counted: the protocol has none.
        int mostEntries = 0;

        bool Sound() const { return !whole && refused.empty(); }
    };

    /// Every message of the field's protocol, each once, with how it is checked.
    static std::span<const Kind> Kinds();

    /// The kind of a message type: its row of `Kinds`, or, for a type that has none, one that refuses the
    /// message whole. Kept by the caller, so that no lookup runs for each message.
    static const Kind& KindOf(const google::protobuf::Descriptor& type);
    template <class Message>
    static const Kind& KindOf()
    {
        static const Kind& kind = KindOf(*Message::descriptor());
        return kind;
    }

    /// Checks the encoded body of a message of `kind`. A body that cannot be read is refused whole.
    static Verdict Check(const Kind& kind, std::span<const std::uint8_t> body);

    /// Takes the refused entries out of the message that the body parsed into; the others keep their order.
    static void Drop(google::protobuf::Message& message, const Kind& kind, const Verdict& verdict);

    /// For a refusal's line: where the message that the body parsed into holds the first number that the
    /// verdict refuses, with its value, such as "transforms[2].rotation.w = nan".
    static std::string Where(const google::protobuf::Message& message, const Kind& kind,
                             const Verdict& verdict);

    /// Where the message, or any message within it, holds a float or double that is not finite: the path of
    /// the first such field in the order of their declaration, with its value, such as
    /// "transforms[2].rotation.w = nan", or empty when every one is finite. It walks the message by
    /// reflection, at several times the cost of `Check`: for lines and tests, not for every message.
    static std::string FindNonFinite(const google::protobuf::Message& message);
};

} // namespace Orvane
