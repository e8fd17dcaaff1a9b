#pragma once

#include <cstdint>

#include "Classes/wire/PacketHead.h"
#include "engine/core/Ref.h"

// The response handler of one connection: the packet layer hands it every deciphered packet
// whose main command is not 0. The payload may be written to (handlers terminate texts in
// place). Returning false says the payload broke the protocol; the packet layer then drops
// the connection and reports the loss.
class ClientReponseDelegate : public tw::Ref {
  public:
    virtual bool OnEventTCPSocketReadWithCommand(CMD_Command Command, void* pData,
                                                 std::uint16_t wDataSize) = 0;
};
