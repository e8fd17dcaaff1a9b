#include <gtest/gtest.h>

#include <csignal>

#include "engine/app/Application.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/scenes/Director.h"

namespace tw {
namespace {

// A program that sends itself a signal at its tenth frame and counts the frames it sees.
class SignalsItself : public Application {
  public:
    explicit SignalsItself(int signal) : m_signal(signal) {}
    bool applicationDidFinishLaunching() override {
        Scene* scene = Scene::create();
        scene->schedule(
            [this](float) {
                if (++frames == 10) std::raise(m_signal);
            },
            0, "count");
        Director::getInstance()->runWithScene(scene);
        return true;
    }
    int frames = 0;

  private:
    int m_signal;
};

void recordSignal(int) {}

// Ctrl+C and SIGTERM end the run as closing the window does: the loop stops within a frame
// and the program exits normally, long before its --at time.
TEST(StopSignals, InterruptOrTerminateEndsTheRunAndTheOldHandlersComeBack) {
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        struct sigaction mine {
        }, before{}, after{};
        mine.sa_handler = recordSignal;
        sigaction(signal, &mine, &before);
        SignalsItself program(signal);
        const char* args[] = {"tilewright", "--headless", "--at", "100"};
        EXPECT_EQ(program.run(4, args), 0);
        EXPECT_GE(program.frames, 10);
        EXPECT_LE(program.frames, 11);
        sigaction(signal, &before, &after);
        EXPECT_EQ(after.sa_handler, recordSignal) << "the handler from before the run is back";
    }
}

}  // namespace
}  // namespace tw
