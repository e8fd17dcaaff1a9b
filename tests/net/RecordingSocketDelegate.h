/*
 * Plays the packet source and the listener for a socket under test: the send side empties a queue
 * the test filled, while connection events and received bytes collect in two logs. One mutex
 * guards the queue and both logs. Every event or chunk wakes a waiting test, which then reads a
 * copy. Queuing a packet signals nobody, so the test itself must get the socket to ask for it.
 */
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "Classes/net/BSDSocketDelegate.h"
#include "Classes/net/SocketData.h"

// A socket delegate for the socket client alone: it hands out the packets a test queued and
// records, from the worker thread, what it is told, in order.
class RecordingSocketDelegate : public BSDSocketDelegate {
  public:
    void queuePacket(const std::vector<std::uint8_t>& bytes) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_packets.push_back(tw::RefPtr<SocketData>::adopt(
            new SocketData(bytes.data(), static_cast<std::uint32_t>(bytes.size()))));
    }

    void socketClientDidConnectionSuccess() override { record("connected"); }
    void socketClientDisconnectWithError() override { record("lost"); }
    tw::RefPtr<SocketData> getSocketSendData() override {
        std::lock_guard<std::mutex> lock(m_mutex);
        // An empty queue gives a null reference: nothing left to send.
        if (m_packets.empty()) return {};
        tw::RefPtr<SocketData> next = std::move(m_packets.front());
        m_packets.pop_front();
        return next;
    }
    void socketDidReadData(const char* pData, int nLength) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Chunks are joined without their boundaries, so a test can compare the bytes but not how
        // they were split.
        m_received.insert(m_received.end(), pData, pData + nLength);
        m_changed.notify_all();
    }

    bool waitForEvent(const std::string& event, double seconds = 10.0) {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The condition is checked before the first wait, so an event recorded earlier counts at
        // once.
        return m_changed.wait_for(lock, std::chrono::duration<double>(seconds), [&] {
            for (const std::string& e : m_events)
                if (e == event) return true;
            return false;
        });
    }
    bool waitForBytes(std::size_t count, double seconds = 10.0) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::duration<double>(seconds),
                                  [&] { return m_received.size() >= count; });
    }
    std::vector<std::string> events() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    std::vector<char> received() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_received;
    }

  private:
    void record(const std::string& event) {
        // Takes the lock itself and the mutex is not recursive, so callers must not hold it.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(event);
        m_changed.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<tw::RefPtr<SocketData>> m_packets;
    std::vector<std::string> m_events;
    std::vector<char> m_received;
};
