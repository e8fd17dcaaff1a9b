#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/http/HttpRequest.h"

namespace tw {

// The outcome of an HttpRequest: success means a reply arrived with a status below 400;
// otherwise the error text says why (no connection, timeout, or the status).
class HttpResponse : public Ref {
  public:
    explicit HttpResponse(HttpRequest* request) : m_request(request) {}

    HttpRequest* getHttpRequest() const { return m_request.get(); }
    bool isSucceed() const { return m_succeed; }
    long getResponseCode() const { return m_responseCode; }
    const std::vector<char>* getResponseData() const { return &m_body; }
    std::string getResponseDataString() const { return {m_body.begin(), m_body.end()}; }
    const std::string& getErrorBuffer() const { return m_error; }

    void setSucceed(bool succeed) { m_succeed = succeed; }
    void setResponseCode(long code) { m_responseCode = code; }
    void setResponseData(std::vector<char> body) { m_body = std::move(body); }
    void setErrorBuffer(std::string error) { m_error = std::move(error); }

  private:
    RefPtr<HttpRequest> m_request;
    bool m_succeed = false;
    long m_responseCode = 0;
    std::vector<char> m_body;
    std::string m_error;
};

}  // namespace tw
