#pragma once

#include <string>

namespace assetgen {

// Where the pictures go: the folder every picture generator writes its named files into.
struct Output {
    std::string dir;
    std::string path(const std::string& name) const { return dir + "/" + name; }
};

void makeTileSheets(const Output& out);
void makeTableSprites(const Output& out);
void makeFaces(const Output& out);
void makeButtons(const Output& out);
void makeBackgrounds(const Output& out);
void makeMarks(const Output& out);

}  // namespace assetgen
