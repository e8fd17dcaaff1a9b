/*
 * Copies bytes into a fixed buffer, keeping m_dwLength at or below SOCKET_BUFFER.
 */
#include "Classes/net/SocketData.h"

#include <algorithm>
#include <cstring>

SocketData::SocketData(const void* pData, std::uint32_t dwLength) {
    setData(pData, std::min<std::uint32_t>(dwLength, SOCKET_BUFFER));
}

bool SocketData::setData(const void* pData, std::uint32_t dwLength) {
    if (dwLength > SOCKET_BUFFER || (pData == nullptr && dwLength != 0)) return false;
    if (dwLength != 0) std::memcpy(m_cbData, pData, dwLength);
    m_dwLength = dwLength;
    return true;
}

bool SocketData::append(const void* pData, std::uint32_t dwLength) {
    // As m_dwLength never exceeds SOCKET_BUFFER, the subtraction cannot wrap; with 8000 bytes in
    // use, up to 192 more fit.
    if (dwLength > SOCKET_BUFFER - m_dwLength || (pData == nullptr && dwLength != 0)) return false;
    if (dwLength != 0) std::memcpy(m_cbData + m_dwLength, pData, dwLength);
    m_dwLength += dwLength;
    return true;
}
