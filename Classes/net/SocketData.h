#pragma once

#include <cstdint>

#include "Classes/wire/PacketHead.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"

// One outgoing packet or one received chunk: a fixed 8192-byte buffer and the number of bytes
// in use. The packet layer queues these between the main thread and the socket's worker; an
// object is handed from one thread to the other under a queue lock and never shared.
class SocketData : public tw::Ref {
  public:
    SocketData() = default;
    // Copies up to SOCKET_BUFFER bytes; a longer source is cut at the buffer's end.
    SocketData(const void* pData, std::uint32_t dwLength);

    const char* getData() const { return m_cbData; }
    char* getData() { return m_cbData; }
    std::uint32_t getLength() const { return m_dwLength; }
    // Replaces the contents; false (and nothing changed) when dwLength exceeds the buffer.
    bool setData(const void* pData, std::uint32_t dwLength);
    // Adds bytes after the contents; false (and nothing changed) when they do not fit.
    bool append(const void* pData, std::uint32_t dwLength);

  private:
    char m_cbData[SOCKET_BUFFER] = {};
    std::uint32_t m_dwLength = 0;
};
