#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace tw {

class HttpClient;
class HttpResponse;

// An HTTP request: URL, method (GET; POST with a body), headers, a tag to tell replies apart,
// and the callback that receives the response on the main thread.
class HttpRequest : public Ref {
  public:
    enum class Type { Get, Post };
    using Callback = std::function<void(HttpClient* client, HttpResponse* response)>;

    static HttpRequest* create();

    void setUrl(const std::string& url) { m_url = url; }
    const std::string& getUrl() const { return m_url; }
    void setRequestType(Type type) { m_type = type; }
    Type getRequestType() const { return m_type; }
    void setTag(const std::string& tag) { m_tag = tag; }
    const std::string& getTag() const { return m_tag; }
    void setRequestData(const std::string& body) { m_body = body; }
    const std::string& getRequestData() const { return m_body; }
    void setHeaders(std::vector<std::string> headers) { m_headers = std::move(headers); }
    const std::vector<std::string>& getHeaders() const { return m_headers; }
    void setResponseCallback(Callback callback) { m_callback = std::move(callback); }
    const Callback& getResponseCallback() const { return m_callback; }
    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }

  private:
    std::string m_url;
    Type m_type = Type::Get;
    std::string m_tag;
    std::string m_body;
    std::vector<std::string> m_headers;
    Callback m_callback;
    void* m_userData = nullptr;
};

}  // namespace tw
