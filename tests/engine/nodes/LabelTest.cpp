/*
 * Checks what labels show and measure, and which font file is chosen for them. The label tests
 * read the headless harness's draw list, which follows a changed text after the next frame, while
 * sizes can be read at once. The font tests share one process-wide settings file and one locator
 * that remembers its answer. They therefore point the settings at a temporary file and call reset
 * after a change, before asking again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/nodes/FontLocator.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"
#include "engine/storage/UserDefault.h"
#include "engine/testing/HeadlessTestHarness.h"

namespace tw {
namespace {

TEST(LabelText, ShownTextFollowsSetString) {
    HeadlessTestHarness harness;
    Scene* scene = Scene::create();
    Label* label = Label::create("版本号:1.0", "Helvetica", 14);
    // With the anchor at the lower left corner, the drawn origin equals the position, which the
    // last check relies on.
    label->setAnchorPoint(Point(0, 0));
    label->setPosition(Point(10, 5));
    scene->addChild(label);
    harness.runWithScene(scene);
    EXPECT_TRUE(harness.isTextShown("版本号:1.0"));
    label->setString("第二");
    harness.frame();
    EXPECT_EQ(harness.labelTexts(), (std::vector<std::string>{"第二"}));
    EXPECT_EQ(harness.drawList()[0].destination.origin, Point(10, 5));
}

TEST(LabelText, SizeOfALineAndOfABox) {
    HeadlessTestHarness harness;
    Label* line = Label::create("ab中", "Thonburi", 10);
    // Estimated headless: 0.6 of the size per Latin letter, a full size per CJK character.
    EXPECT_FLOAT_EQ(line->getContentSize().width, 22);
    Label* box = Label::create("message", "Helvetica", 14, Size(200, 80), TextAlignment::Center);
    // A label given a box reports that box as its size, however little of it the text fills.
    EXPECT_EQ(box->getContentSize(), Size(200, 80));
    Label* empty = Label::create("", "Helvetica", 14);
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
    empty->setString("x");
    EXPECT_GT(empty->getContentSize().width, 0);
}

TEST(FontChoice, EveryNameMapsToACjkFontAndTheSettingOverridesIt) {
    auto settings = std::filesystem::temp_directory_path() / "tw-engine-font-settings";
    std::filesystem::remove(settings);
    UserDefault::setSharedFile(settings);
    FontLocator& locator = FontLocator::shared();
    locator.reset();
    std::string found = locator.fontFileFor("Helvetica");
    // The requested name makes no difference here: both names lead to the same file.
    EXPECT_EQ(locator.fontFileFor("Thonburi"), found);
    if (found.empty()) GTEST_SKIP() << "fontconfig offers no font on this machine";
    EXPECT_TRUE(std::filesystem::exists(found));
    auto copy = std::filesystem::temp_directory_path() / "tw-engine-font-choice.ttf";
    // The contents are not a real font. The locator only hands back the path, so a file that
    // exists is enough for the setting to win.
    std::ofstream(copy) << "a font file of the user's choice";
    UserDefault::shared().setStringForKey("fontFile", copy.string());
    locator.reset();
    EXPECT_EQ(locator.fontFileFor("Helvetica"), copy.string());
    UserDefault::shared().setStringForKey("fontFile", "/no/such/font.ttf");
    locator.reset();
    // A setting that names a file that does not exist is passed over, and the system's font is
    // used again.
    EXPECT_EQ(locator.fontFileFor("Helvetica"), found);
    // Clears the remembered answer so that later tests do not inherit one based on these settings.
    locator.reset();
    std::filesystem::remove(copy);
    std::filesystem::remove(settings);
}

TEST(FontChoice, TheFontFoundAheadIsTheOneFoundOnDemandAndTheSettingStillOverridesIt) {
    auto settings = std::filesystem::temp_directory_path() / "tw-engine-font-ahead-settings";
    std::filesystem::remove(settings);
    UserDefault::setSharedFile(settings);
    FontLocator& locator = FontLocator::shared();
    locator.reset();
    const std::string onDemand = locator.fontFileFor("Helvetica");
    locator.reset();
    locator.findSystemFontAhead();
    // Searching ahead may only change when the work is done, not its result. On a machine without
    // fonts both results are empty and still equal.
    EXPECT_EQ(locator.fontFileFor("Helvetica"), onDemand);
    auto copy = std::filesystem::temp_directory_path() / "tw-engine-font-ahead.ttf";
    std::ofstream(copy) << "a font file of the user's choice";
    UserDefault::shared().setStringForKey("fontFile", copy.string());
    locator.reset();
    locator.findSystemFontAhead();
    // The setting also has to win when the system's font was looked up in advance.
    EXPECT_EQ(locator.fontFileFor("Helvetica"), copy.string());
    UserDefault::shared().setStringForKey("fontFile", "");
    locator.reset();
    EXPECT_EQ(locator.fontFileFor("Helvetica"), onDemand) << "asked again once the setting goes";
    locator.reset();
    std::filesystem::remove(copy);
    std::filesystem::remove(settings);
}

TEST(FontChoice, FontconfigFindsNotoSansCjk) {
    UserDefault::setSharedFile(std::filesystem::temp_directory_path() / "tw-engine-no-settings");
    FontLocator::shared().reset();
    std::string file = FontLocator::shared().fontFileFor("Helvetica");
    // Without this folder the font cannot be expected, so the test is skipped instead of failing
    // on such a machine.
    if (!std::filesystem::exists("/usr/share/fonts/opentype/noto")) {
        GTEST_SKIP() << "fonts-noto-cjk is not installed";
    }
    EXPECT_NE(file.find("NotoSansCJK"), std::string::npos) << file;
}

}  // namespace
}  // namespace tw
