#pragma once

#include "engine/base/Enum.h"

#include <string>

namespace Orvane
{

/// What completes a guide step.
enum class GuideClickType
{
    Auto = 0,
    Fullscreen = 1,
    Button = 2,
    PointerDown = 3,
    PointerUp = 4,
    PointerPress = 5,
};
ORVANE_ENUM(GuideClickType, Auto, Fullscreen, Button, PointerDown, PointerUp, PointerPress)

/// Whether a step masks the screen.
enum class GuideShowType
{
    None = 0,
    Mask = 1,
    Clone = 2,
};
ORVANE_ENUM(GuideShowType, None, Mask, Clone)

/// The shape of the hole in the mask.
enum class GuideMaskType
{
    None = 0,
    Circle = 1,
    Rect = 2,
};
ORVANE_ENUM(GuideMaskType, None, Circle, Rect)

enum class GuideCommonID
{
    /// The guide shown to a user who has finished nothing yet.
    First = 1,
};
ORVANE_ENUM(GuideCommonID, First)

/// One step of the tutorial, as the table "Tutorial" defines it.
class GuideInfo
{
public:
    bool isSaveStep = false;
    bool isContinue = false;
    bool isShowBackground = false;
    bool isBackSizeToFore = false;
    bool isTargetEffect = false;
    int guideID = 0;
    /// Below 1 the chain ends with this step.
    int nextID = 0;
    int affiliationID = 0;
    /// Milliseconds of the frame-timer clock after which an `Auto` step completes by itself.
    unsigned int autoDelay = 0;
    GuideClickType clickType = GuideClickType::Auto;
    GuideShowType showType = GuideShowType::None;
    GuideMaskType maskType = GuideMaskType::None;
    /// The overlay template's address without ".prefab".
    std::string prefab;
    /// Name or path of the object the step points at.
    std::string target;
    std::string dialogAnim;
    std::string dialogText;
    std::string tipsText;
    std::string errorText;
    std::string roleAnim;
    std::string roleIcon;
    std::string fingerAnim;
    std::string captionAnim;
    std::string caption;
    std::string nativeAnim;
    std::string nativeCaption;
    // Comma-separated names of messages sent to the overlay.
    std::string startFunc;
    std::string clickFunc;
    std::string downFunc;
    std::string upFunc;
    std::string pressFunc;
    std::string extra;
    std::string notes;

    /// Shows the step's overlay, reusing the cached one.
    void Show(bool force) const;
};

} // namespace Orvane
