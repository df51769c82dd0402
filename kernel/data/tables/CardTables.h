#pragma once

#include "engine/base/OrderedMap.h"
#include "kernel/data/DataSOConfigBase.h"

namespace Orvane::inline Data
{

/// A card to collect. The game-logic module holds the tables of all three rows.
struct CardSOData : DataSOBase
{
    std::string cardName;
    int star = 0;
    std::string info;
    std::string backInfo;
    std::string frontImage;
    std::string backImage;

    std::string_view JsonFilename() const override { return "Card"; }

    ORVANE_TYPE(CardSOData, DataSOBase, cardName, star, info, backInfo, frontImage, backImage)
};

/// A set of cards, with the rewards for it.
struct CardGroupSOData : DataSOBase
{
    std::string groupName;
    std::string info;
    std::string image;
    std::vector<int> cards;
    Engine::OrderedMap<int, int> rewards;

    std::string_view JsonFilename() const override { return "CardGroup"; }

    ORVANE_TYPE(CardGroupSOData, DataSOBase, groupName, info, image, cards, rewards)
};

/// A season of card sets.
struct CardSeasonSOData : DataSOBase
{
    int cardCount = 0;
    float duration = 0.0f;
    std::string seasonName;
    std::string info;
    std::string image;
    std::vector<int> cardGroups;
    Engine::OrderedMap<int, int> rewards;

    std::string_view JsonFilename() const override { return "CardSeason"; }

    ORVANE_TYPE(CardSeasonSOData, DataSOBase, cardCount, duration, seasonName, info, image, cardGroups,
                rewards)
};

} // namespace Orvane::inline Data
