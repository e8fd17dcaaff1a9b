/*
 * Plays one bot from login to its last hand, driven by notifications and timers. A login client
 * fetches the room list, registering the account first if the login is refused; then a room client
 * sits down, and each hand's records go to a computer player whose commands come back through
 * OnGameWithCommand. Room records arrive in the bot's own notification centre while BotDispatch is
 * handing on a packet, and the flags for table, readiness and auto-play decide what each one may
 * trigger. Clients are replaced from zero-delay timers, not from inside the posts they make.
 */
#include "apps/tilewright-bot/BotPlayer.h"

#include <cstdio>
#include <sstream>

#include "Classes/net/SocketDataWrapper.h"
#include "Classes/net/TextObject.h"
#include "Classes/platform/GameServerInfo.h"
#include "Classes/platform/GameSitFailed.h"
#include "Classes/platform/GameStatusFree.h"
#include "Classes/platform/GameUserChat.h"
#include "Classes/platform/GlobalUserData.h"
#include "Classes/platform/PlatformEvents.h"
#include "Classes/platform/PlazaClientReponse.h"
#include "Classes/platform/PlazaClientRequest.h"
#include "Classes/platform/RoomClientReponse.h"
#include "Classes/platform/RoomClientRequest.h"
#include "Classes/platform/WireText.h"
#include "Classes/table/GameEndInfo.h"
#include "Classes/table/GameListenCard.h"
#include "Classes/table/GameOperateNotify.h"
#include "Classes/table/GameOperateResult.h"
#include "Classes/table/GameOutCard.h"
#include "Classes/table/GameProtocol.h"
#include "Classes/table/GameSendCard.h"
#include "Classes/table/GameStartInfo.h"
#include "Classes/table/GameUserTrustee.h"
#include "Classes/table/LocalGameAIProcess.h"
#include "Classes/table/SeatCommands.h"
#include "apps/tilewright-bot/BotDispatch.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"

namespace {
// Sent as both table and chair when the bot has no seat and will take any.
constexpr WORD kAnyPlace = 0xFFFF;
constexpr float kReadyAfterPiao = 1.0f;
constexpr float kNextHandPause = 2.0f;
constexpr float kRetryPause = 5.0f;
// Logins under way in the whole process. A bot counts once from start() until endLogin(), with
// m_bLoggingIn marking whether it is counted.
long g_nLoggingIn = 0;

tw::Scheduler& scheduler() { return tw::Scheduler::shared(); }

// Registers `handler` for `name` at `center`, called with the object as `Record` while
// `owns` holds.
template <class Record>
void observe(tw::NotificationCenter& center, BotPlayer* bot, const char* name,
             std::function<void(Record*)> handler, std::function<bool()> owns) {
    // The condition is tested at each post, so observers can stay registered and simply fall
    // silent. An object of another type reaches the handler as null.
    center.addObserver(bot, name, [handler, owns](tw::Ref* object) {
        if (owns()) handler(dynamic_cast<Record*>(object));
    });
}
}  // namespace

// The face is drawn from 0 to 89 and the gender from 1 and 2 anew for each object, so they can
// differ between runs for the same account name.
BotPlayer::BotPlayer(const Settings& settings)
    : m_settings(settings),
      m_account(settings.name, settings.digest, static_cast<int>(tw::randomBelow(90)),
                static_cast<int>(1 + tw::randomBelow(2))) {}

BotPlayer::~BotPlayer() {
    // Timers and the room client's delegate hold a plain pointer to this bot, so both are cut
    // here; endLogin() gives back the login slot and takes the observer off the process's centre.
    scheduler().unscheduleAllForTarget(this);
    endLogin();
    if (m_roomClient) m_roomClient->setDelegate(nullptr);
}

long BotPlayer::loggingInCount() { return g_nLoggingIn; }

void BotPlayer::endLogin() {
    // Several paths end a login, and fail() may follow one that already did; this test keeps the
    // count from dropping twice.
    if (!m_bLoggingIn) return;
    m_bLoggingIn = false;
    --g_nLoggingIn;
    if (m_pLossCenter) m_pLossCenter->removeObserver(this, EVENT_SERVER_ERROR);
    m_pLossCenter = nullptr;
}

void BotPlayer::say(const std::string& line) const {
    if (m_settings.quiet) return;
    std::printf("[%s] %s\n", m_settings.name.c_str(), line.c_str());
    // Flushed per line so that progress shows at once even when the output goes to a file or pipe.
    std::fflush(stdout);
}

// The reason is also kept in m_failure, since say() prints nothing in quiet mode.
void BotPlayer::fail(const std::string& why) {
    endLogin();
    m_state = State::Failed;
    m_failure = why;
    say("gives up: " + why);
}

// The login client reports a lost connection from its timer, outside any dispatch, to the
// process's centre: it is this bot's when its own login connection is the one that is down.
bool BotPlayer::lostLoginConnection() const {
    // Every bot that is logging in hears a post on the process's centre, so each checks its own
    // connection. Once an answer has come, a closed connection is no longer a loss.
    return BotDispatch::current() == nullptr && m_bLoggingIn && !m_bLoginAnswered &&
           m_plazaClient && !m_plazaClient->getSocketDataWrapper()->isConnected();
}

// ---- login ------------------------------------------------------------------------------

void BotPlayer::start() {
    // Calling start() while a login is under way must not count the bot a second time.
    if (!m_bLoggingIn) ++g_nLoggingIn;
    m_bLoggingIn = true;
    addLoginObservers();
    login(false);
}

void BotPlayer::addLoginObservers() {
    auto onError = [this](TextObject* text) {
        onLoginError(text ? text->getText() : std::string());
    };
    // m_bLoginAnswered shuts these observers after the first answer of an attempt; login() clears
    // it, which opens them again for the registration.
    auto owns = [this] { return m_bLoggingIn && !m_bLoginAnswered && m_plazaClient; };
    observe<TextObject>(m_notifications, this, EVENT_SERVER_ERROR, onError, owns);
    // The centre is remembered because endLogin() can run inside a dispatch, where shared() would
    // give the bot's own centre and the observer would stay behind on this one. For the same
    // reason start() belongs outside a dispatch.
    m_pLossCenter = &tw::NotificationCenter::shared();
    observe<TextObject>(*m_pLossCenter, this, EVENT_SERVER_ERROR, onError,
                        [this] { return lostLoginConnection(); });
    observe<tw::Ref>(
        m_notifications, this, EVENT_LIST_FINISH, [this](tw::Ref* list) { onServerList(list); },
        owns);
}

void BotPlayer::login(bool registration) {
    m_state = registration ? State::Registering : State::LoggingIn;
    m_bLoginAnswered = false;
    // Each attempt gets a new client. The dispatch wraps the client's own response handler and is
    // put in place before the request is sent, so the answer already passes through it.
    m_plazaClient = tw::RefPtr<PlazaClientRequest>::adopt(new PlazaClientRequest(&m_account));
    m_plazaDispatch =
        tw::RefPtr<BotDispatch>::adopt(new BotDispatch(this, m_plazaClient->getResponse()));
    m_plazaClient->getSocketDataWrapper()->setResponseDelegate(m_plazaDispatch.get());
    if (registration) {
        m_plazaClient->sendUserRegisterPacker();
    } else {
        m_plazaClient->sendUserLoginPacker();
    }
}

// The client goes away after the post that reported the answer has returned.
void BotPlayer::onLoginError(const std::string& text) {
    m_bLoginAnswered = true;
    // Only a refusal by a server that was reached leads to registration. A failed connection ends
    // the bot, as does any error while registering, so there is at most one registration: login
    // refused, register, refused again, give up.
    const bool refused = text != SERVER_CONNECT_FAILED_TEXT;
    const State state = m_state;
    scheduler().performAfter(this, 0, [this] { m_plazaClient.reset(); });
    if (state == State::LoggingIn && refused) {
        say("login refused (" + text + "), registering");
        // Queued after the reset above, which would otherwise drop the new client that login()
        // makes. The login slot stays taken meanwhile.
        scheduler().performAfter(this, 0, [this] { login(true); });
        return;
    }
    fail((state == State::Registering ? "registration: " : "login: ") + text);
}

void BotPlayer::onServerList(tw::Ref* object) {
    auto* list = dynamic_cast<GameServerList*>(object);
    m_bLoginAnswered = true;
    // The slot is freed as soon as the list arrives; entering the room does not count as logging
    // in.
    endLogin();
    scheduler().performAfter(this, 0, [this] { m_plazaClient.reset(); });
    GameServerInfo* chosen = nullptr;
    // A missing or empty list leaves chosen null. Without a room name the first entry is taken;
    // otherwise the first one whose name matches exactly.
    for (std::size_t i = 0; list && i < list->count(); ++i) {
        GameServerInfo* server = list->at(i);
        const std::string name(fieldText(server->szServerName, sizeof server->szServerName));
        if (m_settings.room.empty() || name == m_settings.room) {
            chosen = server;
            break;
        }
    }
    if (!chosen) {
        fail(m_settings.room.empty() ? "the login server lists no room"
                                     : "no room named " + m_settings.room);
        return;
    }
    // Holds a reference to the record, since the list it came from may be gone when the timer
    // runs.
    tw::RefPtr<GameServerInfo> server(chosen);
    scheduler().performAfter(this, 0, [this, server] { enterRoom(server.get()); });
}

// ---- room -------------------------------------------------------------------------------

void BotPlayer::enterRoom(GameServerInfo* server) {
    m_state = State::EnteringRoom;
    say(std::string("enters ") +
        fieldText(server->szServerName, sizeof server->szServerName).data());
    m_roomClient = tw::RefPtr<RoomClientRequest>::adopt(new RoomClientRequest(server, &m_account));
    m_roomClient->setDelegate(this);
    m_roomDispatch =
        tw::RefPtr<BotDispatch>::adopt(new BotDispatch(this, m_roomClient->getResponse()));
    m_roomClient->getSocketDataWrapper()->setResponseDelegate(m_roomDispatch.get());
    // Added once per bot, on its own centre: a reconnection replaces the dispatch but keeps these
    // observers.
    addRoomObservers();
}

void BotPlayer::RoomClientDisconnectWithError() {
    if (isFinished()) return;
    say("lost the room connection; trying again in 5 s");
    // Cleared so that the next table information or status enters the table again on the new
    // connection.
    m_bEnteredTable = false;
    scheduler().performAfter(this, kRetryPause, [this] {
        // The bot may have finished during the pause, so this is checked again.
        if (isFinished()) return;
        m_roomClient->reconnect();
        // Handler and socket wrapper are asked for after reconnect(), so that the bot's dispatch
        // stands before whichever handler the client has by then.
        m_roomDispatch =
            tw::RefPtr<BotDispatch>::adopt(new BotDispatch(this, m_roomClient->getResponse()));
        m_roomClient->getSocketDataWrapper()->setResponseDelegate(m_roomDispatch.get());
    });
}

void BotPlayer::addRoomObservers() {
    // Takes records only while one of this bot's own packets is being handled, and none once the
    // bot has finished.
    auto owns = [this] { return BotDispatch::current() == this && !isFinished(); };
    tw::NotificationCenter& center = m_notifications;
    observe<GlobalUserData>(
        center, this, EVENT_USER_COME, [this](GlobalUserData* u) { onUserCome(u); }, owns);
    observe<GlobalUserData>(
        center, this, EVENT_USER_STATUS, [this](GlobalUserData* u) { onUserStatus(u); }, owns);
    observe<tw::Ref>(
        center, this, EVENT_TABLE_INFO, [this](tw::Ref*) { onTableInfo(); }, owns);
    observe<GameSitFailed>(
        center, this, EVENT_SIT_FAILED,
        [this](GameSitFailed* failed) {
            say("seat refused: " +
                std::string(fieldText(failed->szDescribe, sizeof failed->szDescribe)));
            if (failed->cbLackGold) m_roomClient->sendUserPoor();
            // onTableInfo() asks for a seat again after 5 seconds, or does nothing if the bot has
            // entered a table by then.
            scheduler().performAfter(this, kRetryPause, [this] { onTableInfo(); });
        },
        owns);
    observe<TextObject>(
        center, this, EVENT_LOGON_ERROR,
        [this](TextObject* text) { fail("room logon: " + text->getText()); }, owns);
    observe<GameStatusFree>(
        center, this, EVENT_GAME_SCENE, [this](GameStatusFree* s) { onTableScene(s); }, owns);
    observe<tw::Ref>(
        center, this, EVENT_GAME_PLAY,
        [this](tw::Ref*) {
            // The computer player cannot take over a hand it has not seen from its start:
            // the room server's plays for this chair until the hand ends.
            say("joins a running hand on auto-play");
            // Marks the bot as ready so that no ready message goes out in mid-hand; onHandEnd()
            // clears both flags and takes the seat back.
            m_bReadySent = true;
            m_bAskedTrustee = true;
            m_roomClient->sendStusteeControl(true);
        },
        owns);
    observe<GameStartInfo>(
        center, this, EVENT_GAME_START,
        [this](GameStartInfo* r) {
            // Start and end records reach the computer player regardless of auto-play. The records
            // in between are held back while m_bAskedTrustee is set, so that it does not act in a
            // hand the room server is playing.
            if (m_ai) m_ai->gameStartEvent(r);
        },
        owns);
    observe<GameOutCard>(
        center, this, EVENT_OUT_CARD,
        [this](GameOutCard* r) {
            if (m_ai && !m_bAskedTrustee) m_ai->outCardEvent(r);
        },
        owns);
    observe<GameSendCard>(
        center, this, EVENT_SEND_CARD,
        [this](GameSendCard* r) {
            if (m_ai && !m_bAskedTrustee) m_ai->sendCardEvent(r);
        },
        owns);
    observe<GameOperateNotify>(
        center, this, EVENT_OPERATE_NOTIFY,
        [this](GameOperateNotify* r) {
            if (m_ai && !m_bAskedTrustee) m_ai->operateNofifyEvent(nullptr, r);
        },
        owns);
    observe<GameOperateResult>(
        center, this, EVENT_OPERATE_RESULT,
        [this](GameOperateResult* r) {
            if (m_ai && !m_bAskedTrustee) m_ai->operateResultEvent(r);
        },
        owns);
    observe<GameListenCard>(
        center, this, EVENT_LISTEN_CARD,
        [this](GameListenCard* r) {
            if (m_ai && !m_bAskedTrustee) m_ai->listenCardEvent(r);
        },
        owns);
    observe<GameListenCard>(
        center, this, EVENT_UPDATE_CARD,
        [this](GameListenCard* r) {
            if (m_ai && !m_bAskedTrustee) m_ai->gameUpdateCard(r);
        },
        owns);
    observe<GameEndInfo>(
        center, this, EVENT_GAME_END,
        [this](GameEndInfo* r) {
            // The computer player hears of the end first, because onHandEnd() may already leave
            // the table.
            if (m_ai) m_ai->gameEndEvent(r);
            onHandEnd(r);
        },
        owns);
    observe<GameUserTrustee>(
        center, this, EVENT_GAME_TRUSTEE,
        [this](GameUserTrustee* r) {
            const GlobalUserData* own = m_account.getOwnUserData();
            // Put on auto-play by the room (too slow): the bot takes its seat back.
            if (r->wChairID == own->wChairID && r->bTrustee && !m_bAskedTrustee) {
                m_roomClient->sendStusteeControl(false);
            }
        },
        owns);
    observe<GameUserChat>(
        center, this, EVENT_USER_CHAT,
        [this](GameUserChat* chat) {
            ++m_nChats;
            say("hears " + std::to_string(chat->dwSendUserID) + ": " +
                std::string(fieldText(chat->szChatMessage, sizeof chat->szChatMessage)));
        },
        owns);
}

void BotPlayer::onUserCome(GlobalUserData* user) {
    GlobalUserData* own = m_account.getOwnUserData();
    // Other players are announced too; only the bot's own record updates the account.
    if (!user || user->dwUserID != own->dwUserID) return;
    own->wTableID = user->wTableID;
    own->wChairID = user->wChairID;
    own->cbUserStatus = user->cbUserStatus;
    own->UserScore = user->UserScore;
    // On a first visit the state is not yet Seated, so entering is left to onUserStatus() or
    // onTableInfo(). After a lost connection it still is, and the bot returns at once.
    if (m_bEnteredTable || own->wTableID == INVALID_TABLE) return;
    // Announced at a table again (a new connection): back to it.
    if (m_state == State::Seated) enterTable();
}

void BotPlayer::onUserStatus(GlobalUserData* status) {
    GlobalUserData* own = m_account.getOwnUserData();
    if (!status || status->dwUserID != own->dwUserID) return;
    own->wTableID = status->wTableID;
    own->wChairID = status->wChairID;
    own->cbUserStatus = status->cbUserStatus;
    // A status naming a table is how a granted seat is learnt. Later status changes at the same
    // table find m_bEnteredTable set and do not enter again.
    if (own->wTableID != INVALID_TABLE && !m_bEnteredTable) enterTable();
}

void BotPlayer::onTableInfo() {
    // Also reached from the retry timer after a refused seat, when the bot may have finished or
    // sat down in the meantime.
    if (isFinished() || m_bEnteredTable) return;
    const GlobalUserData* own = m_account.getOwnUserData();
    if (own->wTableID == INVALID_TABLE) {
        m_roomClient->SendSitDownPacketTable(kAnyPlace, kAnyPlace, "");
    } else {
        enterTable();
    }
}

void BotPlayer::enterTable() {
    const GlobalUserData* own = m_account.getOwnUserData();
    // Set before anything is sent, so that no later record enters the table twice.
    m_bEnteredTable = true;
    m_state = State::Seated;
    // Tables are shown counted from 1 and chairs from 0: wTableID 0 and wChairID 2 print as table
    // 1, chair 2.
    say("sits at table " + std::to_string(own->wTableID + 1) + ", chair " +
        std::to_string(own->wChairID));
    // A new computer player is made at each entry, for the chair just given, so it knows nothing
    // of a hand already running. It must exist before SendEnterTableOk(), whose answers feed it,
    // and it thinks on its own scheduler if the settings give one.
    m_ai = LocalGameAIProcess::gameAIWithTarget(
        this, own->wChairID, m_settings.thinking ? *m_settings.thinking : scheduler());
    m_roomClient->SendEnterTableOk();
}

void BotPlayer::onTableScene(GameStatusFree* status) {
    if (!status) return;
    // Read before getReady(), which needs it to know whether a piao choice must come first. A
    // scene that arrives after the ready message only updates this flag.
    m_bPiaoEnabled = status->cbPiaoEnabled != 0;
    if (!m_bReadySent) getReady();
}

void BotPlayer::getReady() {
    if (isFinished() || m_bReadySent) return;
    // Set at once rather than when the message goes out, so that a scene arriving during the pause
    // below cannot send a second piao choice.
    m_bReadySent = true;
    if (!m_bPiaoEnabled) {
        m_roomClient->SendUserReady();
        return;
    }
    // A negative setting draws 0, 1 or 2 anew for each hand.
    const int choice =
        m_settings.piao >= 0 ? m_settings.piao : static_cast<int>(tw::randomBelow(3));
    m_roomClient->OnPiaoCard(choice);
    // Ready follows the choice after one second, unless the bot finishes first.
    scheduler().performAfter(this, kReadyAfterPiao, [this] {
        if (!isFinished()) m_roomClient->SendUserReady();
    });
}

// "scores a b c, piao d e f, wins g h i": every chair's score, piao payment and win kind.
std::string BotPlayer::outcomeText(const GameEndInfo& record) {
    std::ostringstream scores, piao, wins;
    for (int chair = 0; chair < GAME_PLAYER; ++chair) {
        scores << ' ' << record.lGameScore[chair];
        piao << ' ' << record.lPiaoScore[chair];
        wins << ' ' << record.dwChiHuKind[chair];
    }
    return "scores" + scores.str() + ", piao" + piao.str() + ", wins" + wins.str();
}

void BotPlayer::onHandEnd(const GameEndInfo* record) {
    // A hand joined midway counts too, since only its end is seen here.
    ++m_nHands;
    say("hand " + std::to_string(m_nHands) + " ended" +
        (record ? ": " + outcomeText(*record) : std::string()));
    // Auto-play was asked for one running hand only; from the next start the computer player can
    // follow the play itself.
    if (m_bAskedTrustee) {
        m_bAskedTrustee = false;
        m_roomClient->sendStusteeControl(false);
    }
    // Must be cleared before the timer below runs, or getReady() would return without doing
    // anything.
    m_bReadySent = false;
    // With a limit of 3 the bot leaves when the third hand ends and sends no further ready
    // message. A limit of 0 never ends it here.
    if (m_settings.hands > 0 && m_nHands >= m_settings.hands) {
        leave();
        return;
    }
    scheduler().performAfter(this, kNextHandPause, [this] { getReady(); });
}

void BotPlayer::leave() {
    if (m_roomClient) m_roomClient->sendStandupPacket();
    // The room client is kept; the Done state marks the end for the timers and observers still in
    // place.
    m_state = State::Done;
    say("done after " + std::to_string(m_nHands) + " hands");
}

// The computer player's seat commands, sent as a person's game would send them.
bool BotPlayer::OnGameWithCommand(WORD wSubCmdID, const void* pData, WORD wDataSize, WORD) {
    // The computer player may still deliver a decision after the bot has left or failed; it is
    // refused here.
    if (!m_roomClient || isFinished()) return false;
    switch (wSubCmdID) {
        case SUB_C_OUT_CARD: {
            if (wDataSize < sizeof(CMD_S_OutCard)) return false;
            m_roomClient->OnOutCard(static_cast<const CMD_S_OutCard*>(pData)->cbOutCardData);
            return true;
        }
        case SUB_C_OPERATE_CARD: {
            // The data comes untyped, so a block shorter than the record is refused before the
            // cast.
            if (wDataSize < sizeof(CMD_C_OperateCard)) return false;
            const auto* operate = static_cast<const CMD_C_OperateCard*>(pData);
            // Only the first card of the record is passed on, together with the operation code.
            m_roomClient->OnCardOperate(operate->cbOperateCard[0], operate->cbOperateCode);
            return true;
        }
        case SUB_C_LISTEN_CARD:
            m_roomClient->OnListenCard();
            return true;
        case SUB_C_KOU_CARD: {
            if (wDataSize < sizeof(CMD_C_KouCard)) return false;
            const auto* kou = static_cast<const CMD_C_KouCard*>(pData);
            // The card array goes along with its count, which tells how many entries are meant.
            m_roomClient->OnSubKouCardWithData(kou->cbKouCard, kou->cbKouCount);
            return true;
        }
        // Any other command is reported as not handled and nothing is sent.
        default:
            return false;
    }
}
