#pragma once

#include "Classes/rules/RuleTypes.h"

// Win rights. A right value is a 32-bit word: the top four bits select the word of a right set
// (this game has one word, selected by 0) and the low 28 bits are the right bits.
constexpr DWORD MASK_CHI_HU_RIGHT = 0x0FFFFFFF;
constexpr BYTE MAX_RIGHT_COUNT = 1;  // words in a right set

// Main rights: exactly one shape bit per win, plus the self-drawn bit.
constexpr DWORD CHR_PI_HU = 0x00000001;                     // standard win, not all pungs
constexpr DWORD CHR_PENG_PENG = 0x00000002;                 // standard win without a sequence
constexpr DWORD CHR_QI_DUI = 0x00000004;                    // seven pairs
constexpr DWORD CHR_HAO_HUA_QI_DUI = 0x00000008;            // seven pairs with one four
constexpr DWORD CHR_CHAO_HAO_HUA_QI_DUI = 0x00000010;       // seven pairs with two fours
constexpr DWORD CHR_CHAO_CHAO_HAO_HUA_QI_DUI = 0x00000020;  // seven pairs with three fours
constexpr DWORD CHR_ZI_MO = 0x00000040;                     // self-drawn

// Sub rights: any combination of extra patterns and situations.
constexpr DWORD CHR_MING_SI_GUI = 0x00000001;     // winning tile is the fourth of an exposed pung
constexpr DWORD CHR_AN_SI_GUI = 0x00000002;       // winning tile makes a fourth in the hand
constexpr DWORD CHR_SHOU_ZHUA_YI = 0x00000004;    // the concealed hand was a single tile
constexpr DWORD CHR_GANG_KAI = 0x00000008;        // self-drawn on a kong's replacement tile
constexpr DWORD CHR_DA_SAN_YUAN = 0x00000010;     // pungs or kongs of all three dragons
constexpr DWORD CHR_XIAO_SAN_YUAN = 0x00000020;   // two dragon pungs and a dragon pair
constexpr DWORD CHR_QING_YI_SE = 0x00000080;      // one suit
constexpr DWORD CHR_KA_WU_XING = 0x00000100;      // the winning 5 sits between the 4 and the 6
constexpr DWORD CHR_GANG_SHANG_PAO = 0x00000200;  // won on the discard that follows a kong
constexpr DWORD CHR_MING_PAI = 0x00000400;        // the winner had declared a ready hand
constexpr DWORD CHR_QIANG_GANG = 0x00000800;      // won by robbing an added kong
constexpr DWORD CHR_BAO_HU = 0x00002000;          // a declared winner won on another's tile
