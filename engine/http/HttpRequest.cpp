/*
 * Creates requests already autoreleased, so whoever keeps one must retain it.
 */
#include "engine/http/HttpRequest.h"

namespace tw {

HttpRequest* HttpRequest::create() {
    auto* request = new HttpRequest();
    request->autorelease();
    return request;
}

}  // namespace tw
