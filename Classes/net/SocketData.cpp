#include "Classes/net/SocketData.h"

#include <algorithm>
#include <cstring>

SocketData::SocketData(const void* pData, std::uint32_t dwLength) {
    setData(pData, std::min<std::uint32_t>(dwLength, SOCKET_BUFFER));
}

tw::RefPtr<SocketData> SocketData::copy() const {
    return tw::RefPtr<SocketData>::adopt(new SocketData(m_cbData, m_dwLength));
}

bool SocketData::setData(const void* pData, std::uint32_t dwLength) {
    if (dwLength > SOCKET_BUFFER || (pData == nullptr && dwLength != 0)) return false;
    if (dwLength != 0) std::memcpy(m_cbData, pData, dwLength);
    m_dwLength = dwLength;
    return true;
}
