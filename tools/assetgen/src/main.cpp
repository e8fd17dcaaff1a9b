// assetgen: draws every picture of the game into a folder, or a contact sheet and a mock
// table of an existing picture folder for review.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "ContactSheet.h"
#include "Output.h"
#include "Text.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: assetgen pictures OUTDIR\n"
                 "       assetgen contact RESOURCEDIR OUTDIR\n");
    return 2;
}

void makePictures(const assetgen::Output& out) {
    assetgen::makeTileSheets(out);
    assetgen::makeTableSprites(out);
    assetgen::makeFaces(out);
    assetgen::makeButtons(out);
    assetgen::makeBackgrounds(out);
    assetgen::makeMarks(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* font = std::getenv("ASSETGEN_FONT")) assetgen::setFontFamily(font);
    std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "pictures" && argc == 3) {
            std::filesystem::create_directories(argv[2]);
            makePictures({argv[2]});
            return 0;
        }
        if (command == "contact" && argc == 4) {
            std::filesystem::create_directories(argv[3]);
            assetgen::makeContactSheet(argv[2], argv[3]);
            assetgen::makeMockTable(argv[2], argv[3]);
            assetgen::makeMockScreen(argv[2], argv[3]);
            return 0;
        }
    } catch (const std::exception& e) {  // drawing, file and folder errors alike
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
    return usage();
}
