/*
 * Holds one process-wide account pointer without owning it; setShared(nullptr) clears it again.
 */
#include "Classes/platform/OwnUserAccount.h"

namespace {
OwnUserAccount* g_pSharedAccount = nullptr;
}  // namespace

OwnUserAccount* OwnUserAccount::shared() { return g_pSharedAccount; }

void OwnUserAccount::setShared(OwnUserAccount* pAccount) { g_pSharedAccount = pAccount; }
