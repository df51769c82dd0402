/*
 * Gives the app's layers as numbers and as bit masks. Each number getter reads one field of a
 * shared table, and each mask getter passes that number through MaskOf. The table is filled by
 * name on first use and then kept, so the layer names must be known before any getter is called.
 * ChangeLayer does not use the table and takes whatever number it is given.
 */
#pragma once

#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"

namespace Orvane
{

/// The app's render and physics layers, all looked up when the first is asked for. A layer that the content
/// does not name is -1, and its mask has only bit 31 set.
class LayerUtils
{
public:
    static int DefaultLayer() { return Indices().standard; }
    static int FXLayer() { return Indices().fx; }
    static int IgnoreRaycastLayer() { return Indices().ignoreRaycast; }
    static int WaterLayer() { return Indices().water; }
    static int UILayer() { return Indices().ui; }
    static int PlayerLayer() { return Indices().player; }
    static int SubPlayerLayer() { return Indices().subPlayer; }
    static int MovingPlatformLayer() { return Indices().movingPlatform; }
    static int BackgroudLayer() { return Indices().background; }
    static int InvisibilityLayer() { return Indices().invisibility; }
    static int RoadLayer() { return Indices().road; }
    static int RenderObjectLayer() { return Indices().renderObject; }
    static int MinimapLayer() { return Indices().minimap; }
    static int ClickLayer() { return Indices().click; }
    static int FloorLayer() { return Indices().floor; }

    // A mask selects layers where a number names one. Masks can be joined, as in DefaultMask() |
    // WaterMask().
    static int DefaultMask() { return MaskOf(DefaultLayer()); }
    static int FXMask() { return MaskOf(FXLayer()); }
    static int IgnoreRaycastMask() { return MaskOf(IgnoreRaycastLayer()); }
    static int WaterMask() { return MaskOf(WaterLayer()); }
    static int UIMask() { return MaskOf(UILayer()); }
    static int PlayerMask() { return MaskOf(PlayerLayer()); }
    static int SubPlayerMask() { return MaskOf(SubPlayerLayer()); }
    static int MovingPlatformMask() { return MaskOf(MovingPlatformLayer()); }
    static int BackgroundMask() { return MaskOf(BackgroudLayer()); }
    static int InvisibilityMask() { return MaskOf(InvisibilityLayer()); }
    static int RoadMask() { return MaskOf(RoadLayer()); }
    static int RenderObjectMask() { return MaskOf(RenderObjectLayer()); }
    static int MinimapMask() { return MaskOf(MinimapLayer()); }
    static int ClickMask() { return MaskOf(ClickLayer()); }
    static int FloorMask() { return MaskOf(FloorLayer()); }

    /// Sets the layer of `parent` and of everything below it, active or not.
    static void ChangeLayer(Engine::Ref<Engine::Transform> parent, int layer);

private:
    struct LayerIndices
    {
        // The text decides which layer is found, not the field's name. This one cannot be called
        // default, which is a C++ keyword.
        int standard = Engine::Layers::IndexOf("Default");
        int fx = Engine::Layers::IndexOf("TransparentFX");
        int ignoreRaycast = Engine::Layers::IndexOf("Ignore Raycast");
        int water = Engine::Layers::IndexOf("Water");
        int ui = Engine::Layers::IndexOf("UI");
        int player = Engine::Layers::IndexOf("Player");
        int subPlayer = Engine::Layers::IndexOf("SubPlayer");
        int movingPlatform = Engine::Layers::IndexOf("MovingPlatform");
        int background = Engine::Layers::IndexOf("Background");
        int invisibility = Engine::Layers::IndexOf("Invisibility");
        int road = Engine::Layers::IndexOf("Road");
        int renderObject = Engine::Layers::IndexOf("RenderObject");
        int minimap = Engine::Layers::IndexOf("Minimap");
        int click = Engine::Layers::IndexOf("Click");
        int floor = Engine::Layers::IndexOf("Floor");
    };

    static const LayerIndices& Indices();
    // The bitwise and keeps the shift within 0 to 31, as a shift by a negative number is
    // undefined. Layer 5 gives 1 << 5 = 32, and a missing layer gives -1 & 31 = 31, so bit 31. It
    // works as a wrap only while the count is a power of two. The unsigned 1 lets bit 31 be
    // reached without signed overflow.
    static int MaskOf(int layer) { return static_cast<int>(1u << (layer & (Engine::Layers::mc_Count - 1))); }
};

} // namespace Orvane
