#include "kernel/net/proto/WireNumbers.h"

#include <fmt/format.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace Orvane
{

namespace
{

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

/// The fields of a message type that a check reads: its floats and doubles, and the message fields whose
/// types hold some, however deep.
struct Plan
{
    std::vector<const FieldDescriptor*> numbers;
    std::vector<std::pair<const FieldDescriptor*, const Plan*>> messages;
    bool Empty() const { return numbers.empty() && messages.empty(); }
};

class Plans
{
public:
    const Plan& Of(const Descriptor& type)
    {
        const std::scoped_lock hold(m_Lock);
        return Build(type);
    }

private:
    const Plan& Build(const Descriptor& type)
    {
        if (const auto found = m_Plans.find(&type); found != m_Plans.end())
            return *found->second;
        // Entered before its fields, so that a type that holds itself ends the descent; such a field is kept
        // whether or not the type turns out to hold numbers.
        Plan& plan = *m_Plans.emplace(&type, std::make_unique<Plan>()).first->second;
        m_Building.push_back(&type);
        for (int index = 0; index < type.field_count(); ++index)
        {
            const FieldDescriptor* field = type.field(index);
            switch (field->cpp_type())
            {
            case FieldDescriptor::CPPTYPE_FLOAT:
            case FieldDescriptor::CPPTYPE_DOUBLE:
                plan.numbers.push_back(field);
                break;
            case FieldDescriptor::CPPTYPE_MESSAGE:
            {
                const Descriptor& inner = *field->message_type();
                const bool building = std::ranges::find(m_Building, &inner) != m_Building.end();
                const Plan& innerPlan = Build(inner);
                if (building || !innerPlan.Empty())
                    plan.messages.emplace_back(field, &innerPlan);
                break;
            }
            default:
                break;
            }
        }
        m_Building.pop_back();
        return plan;
    }

    std::mutex m_Lock;
    std::map<const Descriptor*, std::unique_ptr<Plan>> m_Plans;
    std::vector<const Descriptor*> m_Building;
};

Plans& AllPlans()
{
    static Plans plans;
    return plans;
}

std::string FieldName(const FieldDescriptor& field, std::optional<int> index)
{
    return index ? fmt::format("{}[{}]", field.name(), *index) : field.name();
}

double NumberAt(const Message& message, const Reflection& reflection, const FieldDescriptor& field,
                std::optional<int> index)
{
    if (field.cpp_type() == FieldDescriptor::CPPTYPE_FLOAT)
        return index ? reflection.GetRepeatedFloat(message, &field, *index)
                     : reflection.GetFloat(message, &field);
    return index ? reflection.GetRepeatedDouble(message, &field, *index)
                 : reflection.GetDouble(message, &field);
}

/// The path below `message` of its first number that is not finite, empty for none.
std::string Find(const Message& message, const Plan& plan)
{
    const Reflection& reflection = *message.GetReflection();
    for (const FieldDescriptor* field : plan.numbers)
    {
        const int count = field->is_repeated() ? reflection.FieldSize(message, field) : 1;
        for (int at = 0; at < count; ++at)
        {
            const std::optional<int> index = field->is_repeated() ? std::optional(at) : std::nullopt;
            if (const double value = NumberAt(message, reflection, *field, index); !std::isfinite(value))
                return fmt::format("{} = {}", FieldName(*field, index), value);
        }
    }
    for (const auto& [field, inner] : plan.messages)
    {
        if (field->is_repeated())
        {
            for (int at = 0, count = reflection.FieldSize(message, field); at < count; ++at)
                if (std::string below = Find(reflection.GetRepeatedMessage(message, field, at), *inner);
                    !below.empty())
                    return fmt::format("{}.{}", FieldName(*field, at), below);
        }
        else if (reflection.HasField(message, field))
        {
            if (std::string below = Find(reflection.GetMessage(message, field), *inner); !below.empty())
                return fmt::format("{}.{}", field->name(), below);
        }
    }
    return {};
}

} // namespace

std::string WireNumbers::FindNonFinite(const Message& message)
{
    return Find(message, AllPlans().Of(*message.GetDescriptor()));
}

} // namespace Orvane
