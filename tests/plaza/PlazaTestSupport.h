#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/platform/GameServerInfo.h"
#include "Classes/plaza/LoadingSceneLink.h"
#include "Classes/widgets/AlertView.h"
#include "Classes/shell/GameApplication.h"
#include "engine/core/RefPtr.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/scenes/Director.h"
#include "engine/storage/UserDefault.h"
#include "engine/testing/HeadlessTestHarness.h"

// The jobs the front-end screens give the waiting screen; each gets an empty scene tagged
// with the job's number, so a test can see where the screen went.
struct RecordedJobs {
    struct Entry {
        LoadingSceneLink::Job job;
        tw::RefPtr<GameServerInfo> server;
        tw::Scene* scene = nullptr;
    };
    RecordedJobs() {
        LoadingSceneLink::install([this](const LoadingSceneLink::Job& job) {
            tw::Scene* scene = tw::Scene::create();
            entries.push_back({job, tw::RefPtr<GameServerInfo>(job.server), scene});
            return scene;
        });
    }
    ~RecordedJobs() { LoadingSceneLink::install(nullptr); }
    std::vector<Entry> entries;
};

// The headless engine with an application object and settings of the test's own.
class PlazaSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        settingsFile = std::filesystem::temp_directory_path() /
                       ("tw_plaza_settings_" + std::to_string(::getpid()));
        std::filesystem::remove(settingsFile);
        tw::UserDefault::setSharedFile(settingsFile);
        root = tw::Scene::create();
        harness.runWithScene(root);
        harness.frame();
    }
    void TearDown() override {
        harness.reset();
        std::filesystem::remove(settingsFile);
    }

    // Pushes `scene` without a transition and runs a frame.
    void show(tw::Scene* scene) {
        ASSERT_NE(scene, nullptr);
        tw::Director::getInstance()->pushScene(scene, false);
        harness.frame();
    }

    void tapCentreOf(tw::Node* node) {
        const tw::Rect box = node->boundingBox();
        const tw::Point centre = node->getParent()->convertToWorldSpace(
            box.origin + tw::Point{box.size.width / 2, box.size.height / 2});
        harness.tap(centre.x, centre.y);
    }

    // The alert shown over the running scene, if any.
    AlertView* shownAlert() const {
        tw::Scene* running = tw::Director::getInstance()->getRunningScene();
        if (!running) return nullptr;
        for (tw::Node* child : running->getChildren()) {
            if (auto* alert = dynamic_cast<AlertView*>(child)) return alert;
        }
        return nullptr;
    }

    GlobalUserData& own() { return *app.getUserData(); }

    std::filesystem::path settingsFile;
    GameApplication app;
    RecordedJobs jobs;
    tw::HeadlessTestHarness harness;
    tw::Scene* root = nullptr;
};
