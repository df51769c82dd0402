#pragma once

#include "engine/base/Json.h"
#include "engine/scene/Scene.h"

// Templates, scenes and data assets as JSON. An object looks like this, every member being optional:
//
//     { "name": "Door", "id": "door", "tag": "Exit", "layer": "UI", "active": true,
//       "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//       "components": [{ "$type": "Hinge", "speed": 2, "leaf": "#leaf", "sound": "Audio/Creak.ogg" }],
//       "children": [{ "name": "Leaf", "id": "leaf" }] }
//
// A `Ref` field holds "#" and the id of an object in the same document, or else the address of an asset.
// Where the field wants a component and the text names a scene object, it gets that object's first such
// component.
//
// Each reader throws a `JsonError` that names the file and the field, and then leaves nothing behind.

namespace Orvane::Engine
{

/// Gives the asset or template at an address, as the expected type if it can; empty when there is none.
using AssetResolver = std::function<Ref<Object>(const std::string& address, const Type& expected)>;

Ref<SceneObject> ReadTemplate(const Json& document, std::string_view file,
                              const AssetResolver& resolver = {});

/// The document is `{ "objects": [...] }`. The scene is named after the file.
Ref<SceneAsset> ReadScene(const Json& document, std::string_view file, const AssetResolver& resolver = {});

/// The document's "$type" is a kind of `Asset`, or a plain record, which comes back inside a `DataAsset`.
/// The asset is named after the file.
Ref<Asset> ReadDataAsset(const Json& document, std::string_view file, const AssetResolver& resolver = {});

} // namespace Orvane::Engine
