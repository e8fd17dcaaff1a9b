#pragma once

#include <string>

#include "Classes/table/HandVerifier.h"
#include "apps/tilewright-hand/HandQuery.h"

// The analyser's answer to a checked query, as one line of JSON:
//   win:       {"win":true,"main":1,"sub":256,"labels":[...],"factor":2} or {"win":false}
//   ready:     {"ready":true,"discards":{"35":["21","24"]},"kou":["11"]}
//   decompose: {"items":[{"eye":"35","melds":[["peng","21"],["left","11"],...]},...]}
//   verify:    {"fair":true,"status":"公平","detail":""}
std::string reportHandQuery(const HandQuery& query);

// The fair deal check of a verify query's record.
HandVerdict verdictOfQuery(const HandQuery& query);
