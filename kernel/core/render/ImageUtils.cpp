/*
 * Takes snapshots of scene objects, copies, crops and resizes textures, turns them to and from
 * picture files, and grabs a frame from a video. Snapshots, crops and video frames are first drawn
 * into a short-lived RenderTarget, from which ReadBack copies the pixels into a Texture. Temporary
 * cleans up the helper objects on every way out, while the finished texture is handed on to the
 * caller. The video path runs as a routine: GetVideoThumbnailAsync starts GenerateThumbnail, which
 * waits for GrabFrame and then delivers through a callback into a slot shared with the task.
 */
#include "kernel/core/render/ImageUtils.h"

#include "engine/base/Digest.h"
#include "engine/base/Text.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Renderer.h"
#include "engine/render/VideoPlayer.h"
#include "engine/scene/Layers.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/runtime/RoutineHost.h"

#include <glm/gtc/color_space.hpp>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr float SnapshotNearClip = 0.01f;
constexpr float SnapshotDistanceFactor = 1.1f;
constexpr float SnapshotLightIntensity = 1.2f;
constexpr Vector3 SnapshotLightAngles{45.0f, 45.0f, 0.0f};
constexpr Seconds ThumbnailPlayTime{0.2};

/// Destroys an object when the scope ends, unless it was handed on.
template <class T>
class Temporary : public Ref<T>
{
public:
    explicit Temporary(Ref<T> object) : Ref<T>(object) {}
    // Two copies would both destroy the same object. Declaring these also leaves the class without
    // a move, so HandOn is the way to get the object out alive.
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    // After HandOn the reference is empty, and DestroyNow is then called with null.
    ~Temporary() { DestroyNow(this->Get()); }

    // Returns the old reference and leaves null behind, so the destructor no longer reaches the
    // object. The explicit Ref<T> makes the exchange work on the base class; deduced, the type
    // would be Temporary, which cannot be copied or moved out.
    Ref<T> HandOn() { return std::exchange<Ref<T>>(*this, nullptr); }
};

Ref<Texture> ReadBack(RenderTarget& source, const TextureLayout& layout, Vector2Int corner = {})
{
    // Held as a Temporary so that the new texture does not leak if ReadInto throws.
    Temporary texture(Asset::Create<Texture>(layout));
    source.ReadInto(*texture, corner.x, corner.y);
    return texture.HandOn();
}

/// Stretches `texture` to `size`, and cuts `part` out of that.
Ref<Texture> Redraw(const Texture& texture, Vector2Int size, const PixelRect& part, FilterMode filter)
{
    const Temporary target(Asset::Create<RenderTarget>(TextureLayout{size.x, size.y}));
    target->CopyFrom(texture);
    // The target holds the whole stretched picture, and only the part is read from it. A 10 by 10
    // part at (5, 5) of a 64 by 64 size needs a 64 by 64 target but gives a 10 by 10 texture.
    const Ref<Texture> result =
        ReadBack(*target, {part.width, part.height, TextureFormat::Rgba8, true}, {part.x, part.y});
    // Set once the pixels are copied, so it governs how the result is sampled later.
    result->SetFilter(filter);
    return result;
}

Vector2Int ThumbnailSize(Vector2Int video, int maxSize)
{
    // A video that already fits keeps its size and is never enlarged.
    if (video.x <= maxSize && video.y <= maxSize)
        return video;
    // The longer side becomes maxSize and the other follows the aspect. With a limit of 256, 1920
    // by 1080 gives 256 by 256 / 1.778 = 144, and 1080 by 1920 gives 0.5625 * 256 = 144 by 256.
    const float aspect = static_cast<float>(video.x) / static_cast<float>(video.y);
    const auto longer = static_cast<float>(maxSize);
    const Vector2Int size = video.x > video.y ? Vector2Int(maxSize, RoundToInt(longer / aspect))
                                              : Vector2Int(RoundToInt(aspect * longer), maxSize);
    // Rounding can take the short side of a narrow strip to 0. With a limit of 100, 4000 by 2
    // gives 100 / 2000 = 0.05, which rounds to 0 and is raised to 1.
    return glm::max(size, 1);
}

/// Leaves `thumbnail` alone when the video fails, or when a change of scene takes the player away.
Routine GrabFrame(std::string videoPath, int maxSize, Ref<Texture>& thumbnail)
{
    // Lives in the routine's own frame, so it lasts across the waits and is destroyed whichever
    // way the routine ends.
    const Temporary holder(SceneObject::Create("TmpVP"));
    const Ref<VideoPlayer> player = holder->AddComponent<VideoPlayer>();
    // Asked again after each wait, because the player can fail or be destroyed while the routine
    // is suspended.
    const auto isUsable = [&] { return player && !player->HasFailed(); };
    // Playback starts by hand further down, once the target has been sized and attached.
    player->playOnStart = false;
    player->SetUrl(std::move(videoPath));
    player->Prepare();
    while (isUsable() && !player->IsPrepared())
        co_await NextFrame{};
    if (!isUsable())
        co_return;

    // The video's size is read only after preparation, and the target has to be made from it
    // before Play.
    const Vector2Int size = ThumbnailSize({player->Width(), player->Height()}, maxSize);
    const Temporary target(Asset::Create<RenderTarget>(TextureLayout{size.x, size.y}));
    player->target = target;
    player->Play();
    // Gives the player time to draw into the target. The thumbnail is whatever the target holds
    // after this wait, not an exact frame.
    co_await ThumbnailPlayTime;
    if (isUsable())
        thumbnail = ReadBack(*target, {size.x, size.y, TextureFormat::Rgb8});
}

} // namespace

Ref<Texture> ImageUtils::ConvertTexture2D(int width, int height, Ref<SceneObject> go, int goLayer,
                                          const Color& backgroundColor, float farDistance, float factor)
{
    if (!go || !go->GetComponentInChildren<Renderer>())
    {
        LogManager::Error("Invalid target object or missing renderer");
        return nullptr;
    }

    // Parent of the camera and the light, so the whole set-up goes when this scope ends.
    const Temporary studio(SceneObject::Create("TmpRenderGo"));
    const Ref<Camera> camera =
        SceneObject::Create("RenderCamera", studio->GetTransform())->AddComponent<Camera>();
    // The camera sees this one layer only. The object is not moved to it here, so the caller must
    // have done that, for instance with LayerUtils::ChangeLayer. Layer 5 gives 1 << 5 = 32.
    camera->layerMask = static_cast<int>(1u << (goLayer & (Layers::mc_Count - 1)));
    const Temporary target(Asset::Create<RenderTarget>(TextureLayout{width, height}, true));

    const Bounds bounds = CalculateBounds(*go);
    ConfigureCamera(*camera, target, bounds, backgroundColor, farDistance, factor);
    AddRenderLight(studio->GetTransform());
    PositionCamera(*camera, bounds);
    // Has to come after the camera, the light and the position are set, and before the target is
    // read.
    RenderCamera(*camera);
    return ConvertTexture(*target, true);
}

Bounds ImageUtils::CalculateBounds(const SceneObject& go)
{
    Bounds bounds{go.GetTransform().Position()};
    const std::vector<Ref<Renderer>> renderers = go.GetComponentsInChildren<Renderer>();
    if (renderers.empty())
        return bounds;

    // Compares the centres of the renderers, not their edges. With centres at heights 0, 1 and 3,
    // those at 0 and 3 are taken and the one at 1 adds nothing, however wide it is. A single
    // renderer is both lowest and highest.
    const auto height = [](const Ref<Renderer>& renderer) { return renderer->WorldBounds().center.y; };
    const Ref<Renderer> lowest = *std::ranges::min_element(renderers, {}, height);
    const Ref<Renderer> highest = *std::ranges::max_element(renderers, {}, height);
    bounds.Encapsulate(lowest->WorldBounds());
    bounds.Encapsulate(highest->WorldBounds());
    LogManager::Debug("Find the minimum and maximum bound: min=" + lowest->Name() +
                      " max=" + highest->Name());
    return bounds;
}

void ImageUtils::ConfigureCamera(Camera& camera, Ref<RenderTarget> target, const Bounds& bounds,
                                 const Color& backgroundColor, float farDistance, float factor)
{
    camera.target = target;
    camera.clearMode = ClearMode::Color;
    camera.backgroundColor = backgroundColor;
    camera.orthographic = true;
    // Depth is left out, as the camera looks along it. Bounds 2 wide and 4 high with a factor of
    // 0.5 give 4 * 0.5 = 2, a view 4 high that the object just fills. A larger factor leaves a
    // margin.
    camera.orthographicSize = std::max(bounds.Size().x, bounds.Size().y) * factor;
    camera.nearClip = SnapshotNearClip;
    camera.farClip = farDistance;
}

void ImageUtils::PositionCamera(Camera& camera, const Bounds& bounds)
{
    const Vector3 size = bounds.Size();
    // Half the depth is at most 0.5 of the largest side, so at 1.1 the camera stands outside the
    // bounds. A cube of side 2 is seen from 2.2 away, with its faces at 1.2 and 3.2; farDistance
    // has to reach past the far one.
    const float distance = SnapshotDistanceFactor * std::max({size.x, size.y, size.z});
    camera.GetTransform().SetPosition(bounds.center + Axis::Back * distance);
    camera.GetTransform().LookAt(bounds.center);
}

void ImageUtils::AddRenderLight(Ref<Transform> parent)
{
    // The light is not returned, so its parent is what the caller uses to get rid of it.
    const Ref<SceneObject> light = SceneObject::Create("RenderLight", parent);
    light->AddComponent<DirectionalLight>()->intensity = SnapshotLightIntensity;
    light->GetTransform().SetEulerAngles(SnapshotLightAngles);
}

Ref<Texture> ImageUtils::ConvertTexture(RenderTarget& source, bool needSRGB)
{
    // Float formats are kept, since 8 bits a channel would lose their range and precision.
    const TextureFormat format = HoldsFloats(source.Format()) ? source.Format() : TextureFormat::Rgba8;
    const Ref<Texture> texture =
        ReadBack(source, {source.Width(), source.Height(), format, false, !needSRGB});
    // Values that are not linear are already encoded, and a second conversion would make the
    // picture too bright.
    if (source.Layout().linear && needSRGB)
    {
        std::vector<Color> pixels = texture->Pixels();
        // A linear 0.5 becomes about 0.735. The conversion clamps to 0 to 1 first, so brighter
        // float values end at 1.
        for (Color& pixel : pixels)
            pixel = Color(Vector4(glm::convertLinearToSRGB(Vector3(pixel.ToVector())), 1.0f));
        texture->SetPixels(pixels);
    }
    return texture;
}

Ref<Texture> ImageUtils::CropTexture(const Texture& texture, const Rect& source)
{
    const PixelRect part{Saturate<int>(source.x), Saturate<int>(source.y), Saturate<int>(source.width),
                         Saturate<int>(source.height)};
    // The target has the texture's own size, so nothing is scaled before the part is cut out.
    return Redraw(texture, {texture.Width(), texture.Height()}, part, FilterMode::Point);
}

Ref<Texture> ImageUtils::ResizeByBlit(const Texture& texture, int width, int height, FilterMode filterMode)
{
    return Redraw(texture, {width, height}, {0, 0, width, height}, filterMode);
}

void ImageUtils::SaveFile(std::string_view filename, Ref<Texture> image)
{
    if (image)
        FileUtils::SaveBytes(filename, image->ToPicture().EncodePng());
}

void ImageUtils::PrintPNG(Ref<Texture> image)
{
    if (!image)
        return;
    // Base64 lets the file pass through a text log, at 4 characters for every 3 bytes. The marker
    // lines show where to copy it from.
    const std::string text = ToBase64(AsText(image->ToPicture().EncodePng()));
    LogManager::Info("-----PNG( " + image->Name() + " )-----");
    LogManager::Info(text);
    LogManager::Info("-----PNG-----");
}

Ref<Texture> ImageUtils::LoadImage(int width, int height, std::span<const std::uint8_t> bytes)
{
    // Sizes below 1 are raised, so 0 by -5 starts as 1 by 1.
    const Ref<Texture> texture = Asset::Create<Texture>(
        TextureLayout{.width = std::max(width, 1), .height = std::max(height, 1), .linear = true});
    // Only runtime errors are caught here, and the texture is returned all the same. A caller
    // cannot tell a damaged picture by an empty result.
    try
    {
        texture->Load(Picture::Decode(bytes));
    }
    catch (const std::runtime_error& error)
    {
        LogManager::Error(error);
    }
    return texture;
}

Ref<Texture> ImageUtils::LoadImage(int width, int height, std::string_view data)
{
    const std::optional<std::string> bytes = FromBase64(data);
    if (!bytes)
        throw std::invalid_argument("the picture's text is not Base64");
    // The view points into the local string, which lives until the call returns.
    return LoadImage(width, height, AsBytes(*bytes));
}

Routine ImageUtils::GenerateThumbnail(std::string videoPath, int maxSize, Action<Ref<Texture>> completed)
{
    if (videoPath.empty() || !completed)
        co_return;
    // GrabFrame writes to this by reference. It stays valid because this routine is suspended, not
    // finished, while it waits.
    Ref<Texture> thumbnail;
    const Routine grab = GrabFrame(std::move(videoPath), maxSize, thumbnail);
    co_await grab;
    // Also called with an empty thumbnail after a failure, so the receiver has to check for one.
    completed(thumbnail);
}

ThumbnailTask ImageUtils::GetVideoThumbnailAsync(std::string videoPath, int maxSize)
{
    ThumbnailTask task;
    if (videoPath.empty())
        return task;
    // Holds its own share of the result slot and no reference to the local task, so the routine
    // can still write after the caller has dropped the task.
    const auto keep = [result = task.m_Result](Ref<Texture> thumbnail) { *result = thumbnail; };
    // Without the replacement, a limit of -1 would shrink every video to 1 by 1 in ThumbnailSize.
    task.m_Routine = RoutineHost::CoroutineOn(
        GenerateThumbnail(std::move(videoPath), maxSize < 1 ? Gpu::MaxTextureSize() : maxSize, keep));
    return task;
}

} // namespace Orvane
