/*
 * Keeps one borrowed sink pointer per play mode and picks between them by the current network
 * flag, so installing one mode leaves the other untouched.
 */
#include "Classes/view/TableCommandSink.h"

#include "Classes/view/TableAppFacts.h"

namespace {
TableCommandSink* g_offlineSink = nullptr;
TableCommandSink* g_onlineSink = nullptr;
}  // namespace

void TableCommandSink::install(bool isNetworkGame, TableCommandSink* sink) {
    (isNetworkGame ? g_onlineSink : g_offlineSink) = sink;
}

TableCommandSink* TableCommandSink::active() { return ofMode(TableAppFacts::isNetworkGame()); }

TableCommandSink* TableCommandSink::ofMode(bool isNetworkGame) {
    return isNetworkGame ? g_onlineSink : g_offlineSink;
}
