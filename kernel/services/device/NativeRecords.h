/*
 * Holds plain records: one for media on its way to the game flow, and a family that mirrors the
 * reverse-geocoding replies. The address records nest by value, so each must be declared after the
 * ones it contains, from `Location` up to the two reply types. `LocatePrecise` and `LocatePois` in
 * NativeUtils fill those two from the reply text.
 */
#pragma once

#include "engine/base/Type.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Orvane
{

/// A picture or a video from the camera or the gallery, for the game flow.
struct GalleryData
{
    // The vectors are taken by value and moved, so a caller that passes a temporary or moves its
    // own buffer in pays for no copy of the bytes. This constructor is not explicit, so a byte
    // vector converts to a picture by itself.
    GalleryData(std::vector<std::uint8_t> picture) : type(1), data(std::move(picture)) {}
    GalleryData(std::vector<std::uint8_t> video, std::vector<std::uint8_t> thumbnail, float rotation)
        : type(2), videoRotation(rotation), videoThumbnail(std::move(thumbnail)), data(std::move(video))
    {
    }

    int type = 1; ///< 1 a picture, 2 a video.
    float videoRotation = 0.0f;
    // Null for a picture. The video constructor sets it even when the thumbnail has no bytes, so
    // its presence does not prove there is something to show.
    std::optional<std::vector<std::uint8_t>> videoThumbnail;
    std::vector<std::uint8_t> data;
};

// The replies of the reverse-geocoding service; each field is named as its JSON key.

struct Location
{
    // The numbers here and below start at zero because a plain `double` or `int` would otherwise
    // hold an indeterminate value when no key fills it.
    double lng = 0;
    double lat = 0;

    ORVANE_TYPE(Location, void, lng, lat)
};

struct FormattedAddresses
{
    std::string recommend;
    std::string rough;
    std::string standard_address;

    ORVANE_TYPE(FormattedAddresses, void, recommend, rough, standard_address)
};

struct AddressComponent
{
    std::string nation;
    std::string province;
    std::string city;
    std::string district;
    std::string street;
    std::string street_number;

    ORVANE_TYPE(AddressComponent, void, nation, province, city, district, street, street_number)
};

struct AddressInfo
{
    std::string adcode;
    std::string province;
    std::string city;
    std::string district;

    ORVANE_TYPE(AddressInfo, void, adcode, province, city, district)
};

struct AddressAreaInfo
{
    // The field names follow the service's keys, underscores included; renaming one breaks the
    // match with the reply.
    std::string nation_code;
    std::string adcode;
    std::string phone_area_code;
    std::string city_code;
    std::string name;
    Location location;
    std::string nation;
    std::string province;
    std::string city;
    std::string district;
    double _distance = 0;

    ORVANE_TYPE(AddressAreaInfo, void, nation_code, adcode, phone_area_code, city_code, name, location,
                nation, province, city, district, _distance)
};

struct AddressArea
{
    std::string id;
    std::string title;
    Location location;
    double _distance = 0;
    std::string _dir_desc;

    ORVANE_TYPE(AddressArea, void, id, title, location, _distance, _dir_desc)
};

struct AddressReference
{
    AddressArea town;
    AddressArea landmark_l2;
    AddressArea street;
    AddressArea street_number;
    AddressArea crossroad;

    ORVANE_TYPE(AddressReference, void, town, landmark_l2, street, street_number, crossroad)
};

struct PoisInfo
{
    std::string id;
    std::string title;
    std::string address;
    std::string category;
    Location location;
    // The key `ad_info` has this smaller record inside a place, but an `AddressAreaInfo` at the
    // level of the result.
    AddressInfo ad_info;
    double _distance = 0;
    std::string _dir_desc;

    ORVANE_TYPE(PoisInfo, void, id, title, address, category, location, ad_info, _distance, _dir_desc)
};

struct SingleResultInfo
{
    Location location;
    std::string address;
    FormattedAddresses formatted_addresses;
    AddressComponent address_component;
    AddressReference address_reference;
    AddressAreaInfo ad_info;

    ORVANE_TYPE(SingleResultInfo, void, location, address, formatted_addresses, address_component,
                address_reference, ad_info)
};

// The fields of `SingleResultInfo` plus the nearby places, which are requested only when `precise`
// is false.
struct MultiResultInfo
{
    Location location;
    std::string address;
    FormattedAddresses formatted_addresses;
    AddressComponent address_component;
    AddressReference address_reference;
    AddressAreaInfo ad_info;
    int poi_count = 0;
    std::vector<PoisInfo> pois;

    ORVANE_TYPE(MultiResultInfo, void, location, address, formatted_addresses, address_component,
                address_reference, ad_info, poi_count, pois)
};

struct AddressPreciseResult
{
    // The locating methods pass the record on without looking at `status` or `message`, so the
    // receiver has to check them before it relies on `result`.
    int status = 0;
    std::string message;
    std::string request_id;
    SingleResultInfo result;

    ORVANE_TYPE(AddressPreciseResult, void, status, message, request_id, result)
};

struct AddressPoisResult
{
    int status = 0;
    std::string message;
    std::string request_id;
    MultiResultInfo result;

    ORVANE_TYPE(AddressPoisResult, void, status, message, request_id, result)
};

} // namespace Orvane
