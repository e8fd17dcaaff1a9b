/*
 * Judges a finished hand by checking the revealed seed against the commitment, then replaying the
 * messages in order against the dealing order that seed gives. The first failure ends the check
 * and fills detail.
 */
#include "Classes/table/HandVerifier.h"

#include "Classes/table/ReplayTable.h"

const char* HandVerdict::word() const {
    switch (status) {
        case Status::Fair:
            return "公平";
        case Status::NoSeed:
            return "未公开";
        case Status::Mismatch:
            return "不符";
        case Status::Unreadable:
            break;
    }
    return "损坏";
}

HandVerdict verifyHand(const HandRecord& record) {
    HandVerdict verdict;
    if (!record.seed) {
        verdict.detail = "种子尚未公开";
        return verdict;
    }
    // Set ahead so that the early returns below report a mismatch; only a full replay replaces it.
    verdict.status = HandVerdict::Status::Mismatch;
    if (!record.commitment.empty() &&
        tw::toHex(handCommitment(*record.seed, record.wTableID, record.dwHandNumber)) !=
            record.commitment) {
        verdict.detail = "种子与发牌前的承诺不符";
        return verdict;
    }
    ReplayTable table(record.wOwnChair, dealingOrder(*record.seed));
    for (std::size_t i = 0; i < record.messages.size(); ++i) {
        const std::string problem = table.apply(record.messages[i]);
        if (!problem.empty()) {
            // Counted from one: a problem at i = 0 is reported as message 1.
            verdict.detail = "第" + std::to_string(i + 1) + "条消息: " + problem;
            return verdict;
        }
    }
    // An empty message list passes the loop without a problem, so it must be caught here before
    // the hand is called fair.
    if (!table.isStarted()) {
        verdict.status = HandVerdict::Status::Unreadable;
        verdict.detail = "记录里没有发牌";
        return verdict;
    }
    verdict.status = HandVerdict::Status::Fair;
    verdict.detail.clear();
    return verdict;
}
