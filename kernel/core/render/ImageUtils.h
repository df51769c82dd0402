#pragma once

#include "engine/render/Camera.h"
#include "kernel/Kernel.h"

namespace Orvane
{

/// A thumbnail on its way. A routine can wait for it.
class ThumbnailTask
{
public:
    bool IsDone() const { return m_Routine.IsDone(); }

    /// Empty until the task is done, and when no thumbnail could be made.
    Ref<Texture> Result() const { return *m_Result; }

private:
    friend class ImageUtils;

    RoutineHandle m_Routine;
    std::shared_ptr<Ref<Texture>> m_Result = std::make_shared<Ref<Texture>>();
};

/// Snapshots, cropping, resizing and PNG files. The caller destroys every texture that it gets. Main thread
/// only.
class ImageUtils
{
public:
    /// A snapshot of what lies on `goLayer` around `go`, seen along +z. Empty, with an error, when `go` has
    /// no renderer. `factor` is half the view's height as a share of the object's larger side.
    static Ref<Texture> ConvertTexture2D(int width, int height, Ref<SceneObject> go, int goLayer,
                                         const Color& backgroundColor, float farDistance = 100.0f,
                                         float factor = 0.5f);

    /// Holds the object's position and its lowest and highest renderer, and no other.
    static Bounds CalculateBounds(const SceneObject& go);
    static void ConfigureCamera(Camera& camera, Ref<RenderTarget> target, const Bounds& bounds,
                                const Color& backgroundColor, float farDistance, float factor);
    static void PositionCamera(Camera& camera, const Bounds& bounds);
    static void AddRenderLight(Ref<Transform> parent);
    static void RenderCamera(Camera& camera) { camera.Render(); }

    /// A readable copy. With `needSRGB`, a linear source is converted and made opaque.
    static Ref<Texture> ConvertTexture(RenderTarget& source, bool needSRGB = true);

    /// `source` is in pixels from the bottom left.
    static Ref<Texture> CropTexture(const Texture& texture, const Rect& source);
    static Ref<Texture> ResizeByBlit(const Texture& texture, int width, int height,
                                     FilterMode filterMode = FilterMode::Bilinear);

    /// Both do nothing without an image.
    static void SaveFile(std::string_view filename, Ref<Texture> image);
    static void PrintPNG(Ref<Texture> image);

    /// The texture takes the picture's size. For a damaged picture it stays blank at the given size, and an
    /// error is logged.
    static Ref<Texture> LoadImage(int width, int height, std::span<const std::uint8_t> bytes);
    /// Throws `std::invalid_argument` when `data` is not Base64.
    static Ref<Texture> LoadImage(int width, int height, std::string_view data);

    /// Hands over an early frame of the video, no side of it longer than `maxSize`, or nothing when the video
    /// cannot be read. For an empty path `completed` is never called.
    static Routine GenerateThumbnail(std::string videoPath, int maxSize, Action<Ref<Texture>> completed);

    /// A `maxSize` below 1 means the device's largest texture size.
    static ThumbnailTask GetVideoThumbnailAsync(std::string videoPath, int maxSize = -1);
};

} // namespace Orvane
