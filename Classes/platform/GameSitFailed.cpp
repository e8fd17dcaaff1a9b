/*
 * Copies a non-null wire seat refusal, turning its GBK text into UTF-8.
 */
#include "Classes/platform/GameSitFailed.h"

#include "Classes/platform/WireText.h"

GameSitFailed::GameSitFailed(const CMD_GR_SitFailed* pSitFailed)
    : cbLackGold(pSitFailed->cbLackGold) {
    convertGbkFieldToUtf8(szDescribe, pSitFailed->szDescribe);
}
