/*
 * Sends real requests through the shared HTTP client to a small server on the loopback interface
 * and checks what comes back. The outcome of a request is copied into an Answer owned by the test,
 * and the test drives the harness until that answer has arrived. The client is a single instance
 * used by all these tests, so a setting changed on it has to be put back. Query escaping and the
 * loading of libcurl are checked at the end without a server.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/http/CurlLibrary.h"
#include "engine/http/HttpClient.h"
#include "engine/testing/HeadlessTestHarness.h"
#include "tests/support/LoopbackHttpServer.h"

namespace tw {
namespace {

struct Answer {
    bool arrived = false;
    bool succeed = false;
    long code = 0;
    std::string body;
    std::string error;
    std::string tag;
    // A default thread id stands for no thread, so it cannot match the test's own id unless the
    // callback has filled it in.
    std::thread::id thread;
};

// The callback holds the answer by reference, so the Answer must live until the response has been
// delivered. It copies the strings out, so the checks need nothing of the response after the
// callback returns.
HttpRequest* getRequest(const std::string& url, const std::string& tag, Answer& answer) {
    HttpRequest* request = HttpRequest::create();
    request->setUrl(url);
    request->setTag(tag);
    request->setResponseCallback([&answer](HttpClient*, HttpResponse* response) {
        answer.arrived = true;
        answer.succeed = response->isSucceed();
        answer.code = response->getResponseCode();
        answer.body = response->getResponseDataString();
        answer.error = response->getErrorBuffer();
        answer.tag = response->getHttpRequest()->getTag();
        answer.thread = std::this_thread::get_id();
    });
    return request;
}

TEST(HttpClientGet, AnswersOnTheMainThreadWithStatusAndBody) {
    HeadlessTestHarness harness;
    testing::LoopbackHttpServer server(200, "0");
    Answer answer;
    HttpClient::getInstance()->send(
        getRequest(server.url("/phonereg.aspx?PIos=Android"), "register info", answer));
    ASSERT_TRUE(harness.runUntil([&] { return answer.arrived; }));
    EXPECT_TRUE(answer.succeed);
    EXPECT_EQ(answer.code, 200);
    EXPECT_EQ(answer.body, "0");
    EXPECT_EQ(answer.tag, "register info");
    // The harness is driven from this thread, so equal ids show that the answer was handed over to
    // it and not delivered on a worker thread.
    EXPECT_EQ(answer.thread, std::this_thread::get_id());
    EXPECT_EQ(server.requestLines(),
              (std::vector<std::string>{"GET /phonereg.aspx?PIos=Android HTTP/1.1"}));
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 0u);
}

TEST(HttpClientGet, AnErrorStatusIsAFailureWithTheStatusKept) {
    HeadlessTestHarness harness;
    testing::LoopbackHttpServer server(500, "oops");
    Answer answer;
    HttpClient::getInstance()->send(getRequest(server.url("/"), "t", answer));
    ASSERT_TRUE(harness.runUntil([&] { return answer.arrived; }));
    EXPECT_FALSE(answer.succeed);
    // The exchange itself worked, so the status survives. Only the verdict and the error text mark
    // it as a failure.
    EXPECT_EQ(answer.code, 500);
    EXPECT_FALSE(answer.error.empty());
}

TEST(HttpClientGet, NoConnectionIsAFailureWithAnErrorText) {
    HeadlessTestHarness harness;
    Answer answer;
    std::string url = "http://127.0.0.1:" + std::to_string(testing::closedLoopbackPort()) + "/";
    HttpClient::getInstance()->send(getRequest(url, "t", answer));
    ASSERT_TRUE(harness.runUntil([&] { return answer.arrived; }));
    EXPECT_FALSE(answer.succeed);
    // No status line was received, so the code stays 0, which tells this failure from an error
    // status such as 500.
    EXPECT_EQ(answer.code, 0);
    EXPECT_FALSE(answer.error.empty());
}

TEST(HttpClientGet, OnlyHttpUrlsAreFetched) {
    HeadlessTestHarness harness;
    Answer answer;
    // This file exists on an ordinary Linux system, so the empty body shows that the scheme was
    // refused, not that the file was missing.
    HttpClient::getInstance()->send(getRequest("file:///etc/passwd", "t", answer));
    ASSERT_TRUE(harness.runUntil([&] { return answer.arrived; }));
    EXPECT_FALSE(answer.succeed);
    EXPECT_TRUE(answer.body.empty());
}

TEST(HttpClientGet, ABodyPastTheSizeLimitFailsTheRequest) {
    using Framing = testing::LoopbackHttpServer::Framing;
    struct Case {
        Framing framing;
        std::size_t size;
        bool succeed;
    };
    constexpr std::size_t kLimit = 1000;
    // The limit is inclusive: 1000 bytes pass and 1001 fail. Each size is tried with the length
    // announced in advance and with a body that ends when the connection closes, where the excess
    // shows only while reading.
    const Case cases[] = {
        {Framing::ContentLength, kLimit, true},      {Framing::UntilClose, kLimit, true},
        {Framing::ContentLength, kLimit + 1, false}, {Framing::UntilClose, kLimit + 1, false},
        {Framing::UntilClose, 1000 * kLimit, false},
    };
    HttpClient* client = HttpClient::getInstance();
    EXPECT_EQ(client->getMaxResponseSize(), HttpClient::kDefaultMaxResponseSize);
    client->setMaxResponseSize(kLimit);
    for (const Case& c : cases) {
        HeadlessTestHarness harness;
        testing::LoopbackHttpServer server(200, std::string(c.size, '0'), c.framing);
        Answer answer;
        client->send(getRequest(server.url("/"), "t", answer));
        ASSERT_TRUE(harness.runUntil([&] { return answer.arrived; }));
        const bool length = c.framing == Framing::ContentLength;
        EXPECT_EQ(answer.succeed, c.succeed) << c.size << (length ? " with length" : "");
        // A failed request hands over no partial body: for 1001 bytes the expected size is 0, not
        // the 1000 that would have fitted.
        EXPECT_EQ(answer.body.size(), c.succeed ? c.size : 0u) << c.size;
        if (!c.succeed) {
            EXPECT_EQ(answer.error, "response larger than 1000 bytes") << c.size;
        }
    }
    // The limit outlives each harness because it belongs to the shared client. Left at 1000, it
    // would apply to every later request in this process.
    client->setMaxResponseSize(HttpClient::kDefaultMaxResponseSize);
}

TEST(HttpClientGet, EscapesQueryValues) {
    EXPECT_EQ(HttpClient::escape("Linux 6.1&x=y"), "Linux%206.1%26x%3Dy");
    EXPECT_EQ(HttpClient::escape("a-b_c.d~e"), "a-b_c.d~e");
    // Escaping works on UTF-8 bytes, so this one character becomes three escapes.
    EXPECT_EQ(HttpClient::escape("中"), "%E4%B8%AD");
}

TEST(CurlLibraryTest, IsLoadedWhenAskedForAndAMissingFileSaysWhatToInstall) {
    std::string error;
    EXPECT_NE(CurlLibrary::shared(error), nullptr) << error;

    EXPECT_FALSE(CurlLibrary::load("libcurl-not-here.so.4", error));
    EXPECT_NE(error.find("libcurl-not-here.so.4 cannot be loaded"), std::string::npos) << error;
    EXPECT_NE(error.find("Debian package libcurl4"), std::string::npos) << error;
}

}  // namespace
}  // namespace tw
