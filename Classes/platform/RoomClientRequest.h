#pragma once

#include "Classes/net/ClientRequestListener.h"
#include "Classes/net/SocketDataWrapper.h"
#include "Classes/platform/GameServerInfo.h"
#include "Classes/platform/OwnUserAccount.h"
#include "Classes/platform/RoomClientRequestDelegate.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"

class RoomClientReponse;

// The room-server client: the connection to one room for as long as the player stays there.
// It logs on as soon as the connection has been started (with the own user id and password
// digest), offers one function per request, and tells its listener when the connection
// starts and when it is lost. Server messages go to its RoomClientReponse, which posts them
// as notifications. Requests do nothing while there is no connection.
class RoomClientRequest : public tw::Ref, public ClientRequestListener {
  public:
    // Connects at once; the room logon is queued before this returns. Without an account the
    // shared one is used. The server record is kept; its address becomes the dotted form.
    explicit RoomClientRequest(GameServerInfo* pServer, OwnUserAccount* pAccount = nullptr);
    ~RoomClientRequest() override;

    bool initInstance(GameServerInfo* pServer);
    // A new connection to the same server after a loss; the logon is queued again.
    void reconnect();

    // Not owned; none at first.
    void setDelegate(RoomClientRequestDelegate* pDelegate) { m_pDelegate = pDelegate; }
    RoomClientRequestDelegate* getDelegate() const { return m_pDelegate; }

    void ClientRequestDidConnectionSuccess() override;
    void ClientRequestDisconnectWithError() override;

    // Room requests.
    void SendLogonPacket();
    void SendSitDownPacketTable(unsigned short wTable, unsigned short wChair,
                                const char* pszPassword);
    void sendStandupPacket();
    void sendLeftGamePacket();
    void sendUserPoor();
    // Table-frame requests.
    void SendEnterTableOk();
    void SendUserReady();
    void sendChatMessage(unsigned long dwTargetUserID, const char* pszText, unsigned long dwExtra);
    // Game requests.
    void OnOutCard(unsigned char cbCard);
    void OnCardOperate(unsigned char cbCard, unsigned char cbOperateCode);
    void sendStusteeControl(bool bTrustee);
    void OnListenCard();
    // Sends the first `nCount` (at most 4) tiles of `pcbCards`, the rest of the 4 as 0.
    void OnSubKouCardWithData(const unsigned char* pcbCards, int nCount);
    void OnPiaoCard(int nChoice);

    SocketDataWrapper* getSocketDataWrapper() const { return m_pSocketDataWrapper.get(); }
    RoomClientReponse* getResponse() const { return m_pResponse.get(); }
    GameServerInfo* getServerInfo() const { return m_pServer.get(); }

  private:
    void openConnection();
    void closeConnection();
    bool canSend() const;
    void send(unsigned short wMain, unsigned short wSub, void* pData = nullptr,
              unsigned short wSize = 0);
    GlobalUserData* ownUser() const;

    OwnUserAccount* m_pAccount;
    tw::RefPtr<GameServerInfo> m_pServer;
    tw::RefPtr<SocketDataWrapper> m_pSocketDataWrapper;
    tw::RefPtr<RoomClientReponse> m_pResponse;
    RoomClientRequestDelegate* m_pDelegate = nullptr;
};
