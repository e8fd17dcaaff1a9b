#pragma once

class GameStartInfo;
class GameSendCard;
class GameOutCard;
class GameOperateNotify;
class GameOperateResult;
class GameEndInfo;
class GameListenCard;

// The seat event interface: how the offline table server talks to the human seat (the offline
// game scene implements it). Every operation receives one event record, which the receiver
// retains if it keeps it past the call; the default implementations ignore the event.
class LocalGameServerDelegate {
  public:
    virtual ~LocalGameServerDelegate() = default;

    virtual void gameStartEvent(GameStartInfo* /*info*/) {}
    virtual void sendCardEvent(GameSendCard* /*card*/) {}
    virtual void outCardEvent(GameOutCard* /*card*/) {}
    virtual void operateNofifyEvent(GameOperateNotify* /*notify*/) {}
    virtual void operateResultEvent(GameOperateResult* /*result*/) {}
    virtual void gameEndEvent(GameEndInfo* /*info*/) {}
    virtual void listenCardEvent(GameListenCard* /*card*/) {}
    virtual void gameUpdateCard(GameListenCard* /*card*/) {}
};
