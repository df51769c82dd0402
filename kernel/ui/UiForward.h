#pragma once

// The toolkit's classes, for headers that only pass them on.

namespace Orvane::Engine
{
class Button;
class CanvasGroup;
class Image;
class InputField;
class Material;
class RawImage;
class Renderer;
class RichInputField;
class ScrollView;
class Slider;
class Sprite;
class TextLabel;
class Texture;
class Toggle;
class UiRect;
struct Color;
struct PropertyID;
struct Rect;
} // namespace Orvane::Engine
