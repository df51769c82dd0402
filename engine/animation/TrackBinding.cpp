/*
 * Turns animation tracks into writers, functions that take a float and set one number or flag on
 * the root or an object below it. BindTracks hands each track to Bind, which finds the transform
 * by path and picks a route: the object's active flag, a transform axis through BindTransform, or
 * a reflected member through BindField. Names are resolved once while binding, so a writer only
 * has to store its value when called.
 */
#include "engine/animation/TrackBinding.h"

#include "engine/animation/AnimationTarget.h"
#include "engine/base/Console.h"
#include "engine/base/Text.h"
#include "engine/scene/SceneObject.h"

namespace Orvane::Engine
{
namespace
{

// Curves yield floats, so flags need a threshold: 0.5 sets true, 0.49 false.
constexpr float TrueFrom = 0.5f;

/// The angles that the tracks of one transform share, since a rotation does not give back those it was made
/// of.
using SharedAngles = std::map<const Transform*, std::shared_ptr<Vector3>>;

Action<float> BindTransform(Transform* transform, const std::vector<std::string>& field, SharedAngles& shared)
{
    // Accepts just a name and one axis letter; "y" becomes index 1.
    if (field.size() != 2 || field[1].size() != 1 || field[1] < "x" || field[1] > "z")
        return nullptr;
    const int axis = field[1][0] - 'x';

    if (field[0] == "rotation")
    {
        // The first track of a transform reads its angles and later ones get the same vector. Each
        // write sets all three, so an axis without a track keeps its angle from binding time.
        const auto angles =
            shared.try_emplace(transform, std::make_shared<Vector3>(transform->LocalEulerAngles()))
                .first->second;
        return {transform, [=](float value) {
                    (*angles)[axis] = value;
                    transform->SetLocalEulerAngles(*angles);
                }};
    }

    const auto through = [=](auto get, auto set) {
        return Action<float>(transform, [=](float value) {
            // Reads the current vector on each call, so that tracks for other axes keep what they
            // wrote.
            Vector3 vector = (transform->*get)();
            vector[axis] = value;
            (transform->*set)(vector);
        });
    };
    if (field[0] == "position")
        return through(&Transform::LocalPosition, &Transform::SetLocalPosition);
    return field[0] == "scale" ? through(&Transform::LocalScale, &Transform::SetLocalScale) : nullptr;
}

void Write(TypedPointer object, std::span<const Member* const> path, float value)
{
    // Descends one member per call and stores the value at the innermost one, inside the nested
    // Edit calls.
    if (!path.empty())
        path.front()->Edit(object, [&](TypedPointer inner) { Write(inner, path.subspan(1), value); });
    else if (bool* flag = object.As<bool>())
        *flag = value >= TrueFrom;
    else
        Assign(TypedPointer::To(value), object);
}

Action<float> BindField(Component* component, const std::vector<std::string>& field)
{
    // Goes through SetEnabled, ahead of the member lookup.
    if (field == std::vector<std::string>{"enabled"})
        return {component, [=](float value) { component->SetEnabled(value >= TrueFrom); }};

    std::vector<const Member*> path;
    const Type* type = &component->GetType();
    for (const std::string& name : field)
    {
        if (!path.emplace_back(type->FindMember(name)))
            return nullptr;
        type = &path.back()->type();
    }
    // Write has no way to report a failure, so a type it can't store is refused here.
    if (!type->IsNumber() && type->kind != TypeKind::Bool)
        return nullptr;

    return {component, [=, target = dynamic_cast<AnimationTarget*>(component)](float value) {
                Write(TypedPointer::To(*component), path, value);
                if (target)
                    target->OnAnimated();
            }};
}

Action<float> Bind(const AnimationTrack& track, Transform& root, SharedAngles& angles)
{
    Transform* transform = track.path.empty() ? &root : root.Find(track.path).Get();
    if (!transform)
        return nullptr;
    // These two names are handled before the type lookup.
    if (track.component == "SceneObject" && track.field == "active")
        return {transform, [=](float value) { transform->Owner().SetActive(value >= TrueFrom); }};
    if (track.component == "Transform")
        return BindTransform(transform, Split(track.field, '.'), angles);

    const Type* type = TypeRegistry::Find(track.component, &TypeOf<Component>());
    Component* component = type ? transform->Owner().GetComponent(*type).Get() : nullptr;
    return component ? BindField(component, Split(track.field, '.')) : nullptr;
}

} // namespace

std::vector<Action<float>> BindTracks(const std::vector<AnimationTrack>& tracks, Transform& root)
{
    // Lives for one call, but the writers share ownership of the angles and keep them alive.
    SharedAngles angles;
    std::vector<Action<float>> writers;
    for (const AnimationTrack& track : tracks)
    {
        // A failed track still leaves its null writer in the list, which keeps the indices in step
        // with `tracks`.
        if (!writers.emplace_back(Bind(track, root, angles)))
            Console::Error(fmt::format("{} has no number {}.{} at \"{}\" to animate.", root.Path(),
                                       track.component, track.field, track.path));
    }
    return writers;
}

} // namespace Orvane::Engine
