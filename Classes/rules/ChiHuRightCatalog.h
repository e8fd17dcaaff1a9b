#pragma once

#include <string>
#include <vector>

#include "Classes/rules/RuleTypes.h"

// The names and multipliers of the win rights as a hand's result shows them: the label of the
// main right's shape (one label, for its lowest shape bit) and one label per sub-right bit in
// increasing bit order, each with its multiplier; the self-drawn bit and the unused sub bits
// have no label.
namespace ChiHuRightCatalog {

struct Entry {
    DWORD dwRight;
    const char* pszLabel;  // UTF-8, e.g. "卡五星Ｘ2"
    WORD wFactor;
};

// The main-right shapes, lowest bit first.
const std::vector<Entry>& mainRights();
// The sub rights, lowest bit first.
const std::vector<Entry>& subRights();

// Label of the lowest shape bit of a main right word, or nullptr when it has none.
const char* mainLabel(DWORD dwMainRight);
// Labels of every labelled bit of a sub right word, in increasing bit order.
std::vector<std::string> subLabels(DWORD dwSubRight);
// Product of the multipliers of every sub-right bit set (1 when none).
DWORD subFactor(DWORD dwSubRight);

}  // namespace ChiHuRightCatalog
