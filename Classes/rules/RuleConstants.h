#pragma once

#include "Classes/rules/RuleTypes.h"

// Sizes shared by every part of the game that holds tiles, melds or chairs.
constexpr BYTE MAX_INDEX = 42;        // entries of a tile index array
constexpr BYTE MAX_COUNT = 14;        // most tiles a hand list holds (13 plus the drawn tile)
constexpr BYTE MAX_WEAVE = 4;         // most melds a seat can expose or declare
constexpr BYTE MAX_REPERTORY = 84;    // tiles in the deck and in a fresh wall
constexpr BYTE HAND_CARD_COUNT = 13;  // tiles dealt to each chair
constexpr WORD GAME_PLAYER = 3;       // chairs at a table
constexpr WORD INVALID_CHAIR = 0xFFFF;
