#pragma once

namespace tw {

// StopSignals turns an interrupt (Ctrl+C, SIGINT) or a termination request (SIGTERM) into a
// request to end the program, which the frame loop handles as a closed window: the scenes go
// away and stored settings are written instead of the process dying on the spot. While an
// object exists its handlers are installed; the previous ones come back when it goes away.
class StopSignals {
  public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Whether a stop signal arrived since this object was made.
    static bool requested();
};

}  // namespace tw
