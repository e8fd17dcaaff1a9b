#pragma once

#include <string>

namespace assetgen {

// Every picture of a resource folder on one page, labelled, at on-screen size.
void makeContactSheet(const std::string& resourceDir, const std::string& outDir);
// A table as the game lays it out (hands, melds, discards of three seats), for review.
void makeMockTable(const std::string& resourceDir, const std::string& outDir);
// The table's controls (panels, clock, claim bar, hints, buttons) where the game puts them.
void makeMockScreen(const std::string& resourceDir, const std::string& outDir);

}  // namespace assetgen
