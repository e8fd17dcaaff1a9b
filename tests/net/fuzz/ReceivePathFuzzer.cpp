// libFuzzer target: server bytes through the client's packet layer (framing, queue, cipher,
// dispatch) into a handler that touches every payload byte and refuses some commands. The
// input is played by ServerStream, so it reaches the handler as well as the framing checks.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Classes/net/SocketDataWrapper.h"
#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Scheduler.h"
#include "tests/net/fuzz/ServerStream.h"

namespace {

class TouchingHandler : public ClientReponseDelegate {
  public:
    bool OnEventTCPSocketReadWithCommand(CMD_Command Command, void* pData,
                                         std::uint16_t wDataSize) override {
        auto* bytes = static_cast<volatile std::uint8_t*>(pData);
        for (std::uint16_t i = 0; i < wDataSize; ++i) bytes[i] = bytes[i] + 1;
        return Command.wSubCmdID % 7 != 0;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (tw::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    tw::Scheduler scheduler;
    auto wrapper =
        tw::RefPtr<SocketDataWrapper>::adopt(new SocketDataWrapper("127.0.0.1", 1, &scheduler));
    auto handler = tw::RefPtr<TouchingHandler>::adopt(new TouchingHandler());
    wrapper->setResponseDelegate(handler.get());
    ServerStream stream(*wrapper);
    std::uint8_t logon[8] = {};
    wrapper->SendData(1, 2, logon, sizeof(logon));
    if (stream.takeClientPackets()) stream.play(data, size);
    wrapper->setResponseDelegate(nullptr);
    return 0;
}
