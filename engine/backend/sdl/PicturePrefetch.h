#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/sdl/PngReader.h"

namespace tw {

// Pictures a program shows first, decoded on a thread of its own while the window opens, so
// that the first scenes find their pixels ready instead of decoding on the frame thread.
// start() takes the files in the order they will be wanted; take() hands over the pixels of
// one of them, waiting for that file alone when it is still being decoded, and nothing for a
// file never asked for, one already handed over, or one that could not be read (the caller
// then reads it itself). stop() drops what was not taken.
class PicturePrefetch {
  public:
    PicturePrefetch() = default;
    ~PicturePrefetch();
    PicturePrefetch(const PicturePrefetch&) = delete;
    PicturePrefetch& operator=(const PicturePrefetch&) = delete;

    // Starts decoding `paths`; only the first call of an object counts.
    void start(std::vector<std::string> paths);
    std::optional<DecodedPicture> take(const std::string& path);
    // Ends the thread (after the file it is decoding) and drops every picture not taken.
    void stop();

  private:
    struct Slot {
        std::string path;
        std::optional<DecodedPicture> picture;
        bool done = false;
    };

    void run();

    std::mutex m_lock;
    std::condition_variable m_decoded;
    std::vector<Slot> m_slots;  // fixed once the thread runs; the fields under m_lock
    bool m_started = false;
    bool m_stopping = false;
    std::thread m_thread;
};

}  // namespace tw
