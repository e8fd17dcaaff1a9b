#pragma once

// Where the waiting screen leads (2 is not used).
enum TargetScenes {
    TargetLoginServer = 1,
    TargetRoomServer = 3,
    TargetLocalGame = 4,
};
