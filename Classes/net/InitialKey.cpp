/*
 * Makes a connection's first cipher key by folding 16 random bytes and two clock readings into 32
 * bits, then passing the result through CipherTables::rollKey.
 */
#include "Classes/net/InitialKey.h"

#include <sys/time.h>

#include <cstring>

#include "Classes/wire/ByteOrder.h"
#include "Classes/wire/CipherTables.h"
#include "engine/core/Random.h"

std::uint32_t InitialKey::getTickCount() {
    timeval now{};
    gettimeofday(&now, nullptr);
    return static_cast<std::uint32_t>(now.tv_sec) * 1000u +
           static_cast<std::uint32_t>(now.tv_usec / 1000);
}

InitialKey::Guid InitialKey::CreateGuid() {
    std::uint8_t bytes[16];
    for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(tw::random32());
    Guid guid{};
    guid.Data1 = ByteOrder::load32(bytes);
    guid.Data2 = ByteOrder::load16(bytes + 4);
    guid.Data3 = ByteOrder::load16(bytes + 6);
    std::memcpy(guid.Data4, bytes + 8, sizeof(guid.Data4));
    return guid;
}

std::uint32_t InitialKey::make() {
    Guid guid = CreateGuid();
    std::uint32_t dwTick1 = getTickCount();
    std::uint32_t dwTick2 = getTickCount();
    // The product wraps modulo 2^32. Both readings often fall in the same millisecond, so the
    // variation comes mainly from the random bytes.
    std::uint32_t dwMix =
        (dwTick1 * dwTick2) ^ guid.Data1 ^ guid.Data2 ^ guid.Data3 ^ ByteOrder::load32(guid.Data4);
    return CipherTables::rollKey(dwMix);
}
