#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "Classes/net/SocketDataWrapper.h"

// A packet layer that lets a test wait (in real time) until the worker has queued a number
// of received chunks, so that chunk boundaries can be driven deterministically, and counts
// the failures reported to it.
class ObservedWrapper : public SocketDataWrapper {
  public:
    using SocketDataWrapper::SocketDataWrapper;
    // The worker must stop calling the overrides before this part's members go away.
    ~ObservedWrapper() override {
        if (getSocket()) getSocket()->setDelegate(nullptr);
    }

    void socketDidReadData(const char* pData, int nLength) override {
        SocketDataWrapper::socketDidReadData(pData, nLength);
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_chunks;
        m_changed.notify_all();
    }

    void socketClientDisconnectWithError() override {
        SocketDataWrapper::socketClientDisconnectWithError();
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_failures;
        m_changed.notify_all();
    }

    bool waitForChunks(int count, double seconds = 10.0) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::duration<double>(seconds),
                                  [&] { return m_chunks >= count; });
    }

    int chunks() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_chunks;
    }

    int failures() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_failures;
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_chunks = 0;
    int m_failures = 0;
};
