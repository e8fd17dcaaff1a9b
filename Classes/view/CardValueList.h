#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"

// CardValueList carries a list of tile bytes as the data of a delayed call (the hand values
// a shuffle ends with), kept alive by the call until it runs.
class CardValueList : public tw::Ref {
  public:
    static CardValueList* create(std::vector<std::uint8_t> cards) {
        auto* list = new CardValueList(std::move(cards));
        list->autorelease();
        return list;
    }
    const std::vector<std::uint8_t>& cards() const { return m_cards; }

  private:
    explicit CardValueList(std::vector<std::uint8_t> cards) : m_cards(std::move(cards)) {}
    std::vector<std::uint8_t> m_cards;
};
