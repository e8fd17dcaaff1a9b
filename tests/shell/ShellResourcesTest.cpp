/*
 * Gathers the names of the effects, the background music and the shell's pictures and checks that
 * each resolves to an existing file.
 */
#include <gtest/gtest.h>

#include "Classes/shell/GameApplication.h"
#include "Classes/shell/SoundEffectList.h"
#include "engine/app/FileUtils.h"
#include "tests/support/ShellPictures.h"

namespace {

// The game's resource folder holds every file the shell's screens load by name.
TEST(ShellResourcesTest, EveryPictureSoundAndTheMusicExist) {
    tw::FileUtils* files = tw::FileUtils::getInstance();
    files->setResourceDirectory("");
    // A vector of its own, so the names added below do not change the effect list.
    std::vector<std::string> names = SoundEffectList::allEffects();
    names.emplace_back(GameApplication::kBackgroundMusic);
    for (const ShellPictures::Picture& picture : ShellPictures::all()) {
        names.emplace_back(picture.name);
    }
    for (const std::string& name : names) {
        // EXPECT goes on after a failure, so one run names each missing file.
        EXPECT_TRUE(files->isFileExist(files->fullPathForFilename(name))) << name;
    }
}

}  // namespace
