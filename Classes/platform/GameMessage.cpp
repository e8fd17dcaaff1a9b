/*
 * Copies a wire message, which must not be null, into an object.
 */
#include "Classes/platform/GameMessage.h"

#include "Classes/platform/WireText.h"

GameMessage::GameMessage(const CMD_GF_Message* pMessage)
    : wMessageType(pMessage->wMessageType), wMessageLength(pMessage->wMessageLength) {
    // The source is bounded by its field size, not by wMessageLength.
    copyUtf8Field(szContent, sizeof(szContent),
                  fieldText(pMessage->szContent, sizeof(pMessage->szContent)));
}
