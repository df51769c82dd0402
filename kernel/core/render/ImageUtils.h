#pragma once

#include "engine/render/Camera.h"

namespace Orvane
{

/// A thumbnail on its way. A routine can wait for it.
class ThumbnailTask
{
public:
    bool IsDone() const { return m_Routine.IsDone(); }

    /// Empty until the task is done, and when no thumbnail could be made.
    Engine::Ref<Engine::Texture> Result() const { return *m_Result; }

private:
    friend class ImageUtils;

    Engine::RoutineHandle m_Routine;
    std::shared_ptr<Engine::Ref<Engine::Texture>> m_Result = std::make_shared<Engine::Ref<Engine::Texture>>();
};

/// Snapshots, cropping, resizing and PNG files. The caller destroys every texture that it gets. Main thread
/// only.
class ImageUtils
{
public:
    /// A snapshot of what lies on `goLayer` around `go`, seen along +z. Empty, with an error, when `go` has
    /// no renderer. `factor` is half the view's height as a share of the object's larger side.
    static Engine::Ref<Engine::Texture> ConvertTexture2D(int width, int height,
                                                         Engine::Ref<Engine::SceneObject> go, int goLayer,
                                                         const Engine::Color& backgroundColor,
                                                         float farDistance = 100.0f, float factor = 0.5f);

    /// Holds the object's position and its lowest and highest renderer, and no other.
    static Engine::Bounds CalculateBounds(const Engine::SceneObject& go);
    static void ConfigureCamera(Engine::Camera& camera, Engine::Ref<Engine::RenderTarget> target,
                                const Engine::Bounds& bounds, const Engine::Color& backgroundColor,
                                float farDistance, float factor);
    static void PositionCamera(Engine::Camera& camera, const Engine::Bounds& bounds);
    static void AddRenderLight(Engine::Ref<Engine::Transform> parent);
    static void RenderCamera(Engine::Camera& camera) { camera.Render(); }

    /// A readable copy. With `needSRGB`, a linear source is converted and made opaque.
    static Engine::Ref<Engine::Texture> ConvertTexture(Engine::RenderTarget& source, bool needSRGB = true);

    /// `source` is in pixels from the bottom left.
    static Engine::Ref<Engine::Texture> CropTexture(const Engine::Texture& texture,
                                                    const Engine::Rect& source);
    static Engine::Ref<Engine::Texture> ResizeByBlit(
        const Engine::Texture& texture, int width, int height,
        Engine::FilterMode filterMode = Engine::FilterMode::Bilinear);

    /// Both do nothing without an image.
    static void SaveFile(std::string_view filename, Engine::Ref<Engine::Texture> image);
    static void PrintPNG(Engine::Ref<Engine::Texture> image);

    /// The texture takes the picture's size. For a damaged picture it stays blank at the given size, and an
    /// error is logged.
    static Engine::Ref<Engine::Texture> LoadImage(int width, int height, std::span<const std::uint8_t> bytes);
    /// Throws `std::invalid_argument` when `data` is not Base64.
    static Engine::Ref<Engine::Texture> LoadImage(int width, int height, std::string_view data);

    /// Hands over an early frame of the video, no side of it longer than `maxSize`, or nothing when the video
    /// cannot be read. For an empty path `completed` is never called.
    static Engine::Routine GenerateThumbnail(std::string videoPath, int maxSize,
                                             Engine::Action<Engine::Ref<Engine::Texture>> completed);

    /// A `maxSize` below 1 means the device's largest texture size.
    static ThumbnailTask GetVideoThumbnailAsync(std::string videoPath, int maxSize = -1);
};

} // namespace Orvane
