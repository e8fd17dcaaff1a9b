/*
 * Decodes a list of PNG files in order on one worker thread and gives each result out once.
 * start() fills m_slots before the thread exists, run() works through them, and take() sleeps on
 * m_decoded until its slot is done.
 */
#include "engine/backend/sdl/PicturePrefetch.h"

#include <algorithm>

namespace tw {

PicturePrefetch::~PicturePrefetch() { stop(); }

void PicturePrefetch::start(std::vector<std::string> paths) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_started || m_stopping || paths.empty()) return;
    m_started = true;
    for (std::string& path : paths) m_slots.push_back(Slot{std::move(path), std::nullopt, false});
    m_thread = std::thread([this] { run(); });
}

void PicturePrefetch::run() {
    for (std::size_t i = 0;; ++i) {
        std::string path;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_stopping || i == m_slots.size()) return;
            path = m_slots[i].path;
        }
        // Decoding runs without the lock, so take() can fetch a finished picture meanwhile.
        std::optional<DecodedPicture> picture = readPng(path);
        std::lock_guard<std::mutex> lock(m_lock);
        m_slots[i].picture = std::move(picture);
        m_slots[i].done = true;
        m_decoded.notify_all();
    }
}

std::optional<DecodedPicture> PicturePrefetch::take(const std::string& path) {
    std::unique_lock<std::mutex> lock(m_lock);
    auto slot = std::find_if(m_slots.begin(), m_slots.end(),
                             [&path](const Slot& s) { return s.path == path; });
    if (slot == m_slots.end()) return std::nullopt;
    // m_stopping is tested first because stop() clears the slots, which leaves `slot` dangling.
    m_decoded.wait(lock, [this, &slot] { return m_stopping || slot->done; });
    if (m_stopping) return std::nullopt;
    std::optional<DecodedPicture> picture = std::move(slot->picture);
    // A moved-from optional still holds a value; the reset makes a second take() return nothing.
    slot->picture.reset();
    return picture;
}

void PicturePrefetch::stop() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stopping = true;
    }
    m_decoded.notify_all();
    // Joined without the lock, which run() needs to finish.
    if (m_thread.joinable()) m_thread.join();
    std::lock_guard<std::mutex> lock(m_lock);
    m_slots.clear();
}

}  // namespace tw
