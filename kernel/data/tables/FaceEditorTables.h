/*
 * Describes three tables of the face editor: part groups, blend shape sliders and menu entries.
 * The rows hold no pointers to one another, only numbers and names, and each row type has its own
 * config struct with an inspector title.
 */
#pragma once

#include "kernel/data/DataSOConfigBase.h"
#include "kernel/data/tables/AvatarTypes.h"

namespace Orvane::inline Data
{

/// A group of face parts.
struct FaceGroupsSOData : DataSOBase
{
    // Typed as Gender here, with Unknown as the default, while the slider and menu rows keep a
    // plain int in sextype.
    Gender gender = Gender::Unknown;
    int firstTag = 0;
    int firstPartNameID = 0;
    int secondPartNameID = 0;
    float initAngle = 0.0f;
    std::string selectionEffect;

    std::string_view JsonFilename() const override { return "FaceGroups"; }

    ORVANE_TYPE(FaceGroupsSOData, DataSOBase, gender, firstTag, firstPartNameID, secondPartNameID, initAngle,
                selectionEffect)
};

struct FaceGroupsSOConfig : DataSOConfigBase<FaceGroupsSOData>
{
    std::string_view InspectorName() const override { return "脸部组"; }

    ORVANE_TYPE(FaceGroupsSOConfig, DataSOConfigBase)
};

/// A slider that drives a blend shape.
struct FaceBSSlidersSOData : DataSOBase
{
    int sextype = 0;
    std::string slidername;
    // The shape is given by name, so a shape renamed in the model needs the same change in the
    // data.
    std::string blendshape;

    std::string_view JsonFilename() const override { return "FaceBSSliders"; }

    ORVANE_TYPE(FaceBSSlidersSOData, DataSOBase, sextype, slidername, blendshape)
};

struct FaceBSSlidersSOConfig : DataSOConfigBase<FaceBSSlidersSOData>
{
    std::string_view InspectorName() const override { return "脸部BlendShapes"; }

    ORVANE_TYPE(FaceBSSlidersSOConfig, DataSOConfigBase)
};

/// An entry of the face editor's menu.
struct FaceMenuSOData : DataSOBase
{
    int sextype = 0;
    std::string secondpart;
    std::string selection;
    // View and toptag are bare numbers that start at 0; the row itself does not limit their range.
    int view = 0;
    int toptag = 0;
    std::string toppart;
    std::string topIcon;

    std::string_view JsonFilename() const override { return "FaceMenu"; }

    ORVANE_TYPE(FaceMenuSOData, DataSOBase, sextype, secondpart, selection, view, toptag, toppart, topIcon)
};

struct FaceMenuSOConfig : DataSOConfigBase<FaceMenuSOData>
{
    std::string_view InspectorName() const override { return "脸部菜单栏"; }

    ORVANE_TYPE(FaceMenuSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
