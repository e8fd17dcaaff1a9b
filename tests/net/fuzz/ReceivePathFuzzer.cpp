// libFuzzer target: arbitrary server bytes through the client's receive path. The input is a
// series of chunks, each a length byte followed by up to that many bytes.
#include <cstddef>
#include <cstdint>

#include "server/codec/ServerPacketCodec.h"
#include "Classes/net/SocketDataWrapper.h"
#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Scheduler.h"

namespace {

class DiscardingHandler : public ClientReponseDelegate {
  public:
    bool OnEventTCPSocketReadWithCommand(CMD_Command Command, void* pData,
                                         std::uint16_t wDataSize) override {
        // Touch every byte the layer claims is there.
        auto* bytes = static_cast<volatile std::uint8_t*>(pData);
        for (std::uint16_t i = 0; i < wDataSize; ++i) bytes[i] = bytes[i] + 1;
        return Command.wSubCmdID % 7 != 0;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (tw::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    tw::Scheduler scheduler;
    auto wrapper =
        tw::RefPtr<SocketDataWrapper>::adopt(new SocketDataWrapper("127.0.0.1", 1, &scheduler));
    auto handler = tw::RefPtr<DiscardingHandler>::adopt(new DiscardingHandler());
    wrapper->setResponseDelegate(handler.get());
    std::uint8_t logon[8] = {};
    wrapper->SendData(1, 2, logon, sizeof(logon));

    std::size_t at = 0;
    while (at < size) {
        std::size_t length = data[at++];
        if (length > size - at) length = size - at;
        if (length != 0) {
            wrapper->socketDidReadData(reinterpret_cast<const char*>(data + at),
                                       static_cast<int>(length));
            wrapper->RemoteRecvData();
        }
        at += length;
    }
    wrapper->setResponseDelegate(nullptr);
    return 0;
}
