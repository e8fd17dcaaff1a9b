// The game program: a desktop window showing the start picture while the sounds load, then
// the main menu. The engine's options (--headless, --scale, --seed, --screenshot ...) are
// handled by tw::Application::run.
#include "Classes/scenes/ApplicationTableFacts.h"
#include "Classes/scenes/LoadingScene.h"
#include "Classes/shell/GameApplication.h"

int main(int argc, char** argv) {
    LoadingScene::installAsLocalGameEntry();
    ApplicationTableFacts::install();
    LoadingScene::installAsNetworkGameEntry();
    GameApplication app;
    return app.run(argc, argv);
}
