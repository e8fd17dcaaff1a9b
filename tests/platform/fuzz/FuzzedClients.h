#pragma once

#include <cstddef>
#include <cstdint>

#include "Classes/platform/GameServerInfo.h"
#include "Classes/platform/PlatformCommands.h"
#include "Classes/platform/PlazaClientRequest.h"
#include "Classes/platform/RoomClientRequest.h"
#include "engine/core/RefPtr.h"
#include "engine/storage/UserDefault.h"
#include "tests/net/fuzz/ServerStream.h"
#include "tests/platform/fuzz/FuzzAccount.h"

// The real login and room clients as the fuzz targets drive them: without a server address,
// so they never open a socket, their first packet taken by ServerStream's server end, and the
// input played as that server's side. Shared by the fuzz targets and the test that checks the
// stored inputs reach every handler.
struct FuzzedClients {
    static void playToLoginClient(FuzzAccount& account, const std::uint8_t* pData,
                                  std::size_t nSize) {
        tw::UserDefault::shared().setStringForKey(PlazaClientRequest::kLoginHostKey, "");
        auto request = tw::RefPtr<PlazaClientRequest>::adopt(new PlazaClientRequest(&account));
        ServerStream stream(*request->getSocketDataWrapper());
        request->sendUserLoginPacker();
        if (stream.takeClientPackets()) stream.play(pData, nSize);
    }

    static void playToRoomClient(FuzzAccount& account, const std::uint8_t* pData,
                                 std::size_t nSize) {
        auto server = tw::RefPtr<GameServerInfo>::adopt(new GameServerInfo());
        server->wServerPort = 7602;
        auto request =
            tw::RefPtr<RoomClientRequest>::adopt(new RoomClientRequest(server.get(), &account));
        SocketDataWrapper& wrapper = *request->getSocketDataWrapper();
        ServerStream stream(wrapper);
        // Without a connection the request sends nothing; the packet layer takes a logon.
        wrapper.SendData(MDM_GR_LOGON, 1);
        if (stream.takeClientPackets()) stream.play(pData, nSize);
    }
};
