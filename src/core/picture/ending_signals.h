#pragma once

#include <csignal>

namespace glyfana {

// The signals that end the process after its saves have cleaned up: their temporary files are
// removed and files being overwritten in place get their old content back. Going past the file
// size limit is not one of them: with SIGXFSZ ignored, the write fails with EFBIG and the save
// reports it and cleans up like any other failed write.
inline constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXCPU};

// Holds the ending signals off on the calling thread while it lives.
class EndingSignalsHeld
{
public:
    EndingSignalsHeld();
    ~EndingSignalsHeld();
    EndingSignalsHeld(const EndingSignalsHeld &) = delete;
    EndingSignalsHeld &operator=(const EndingSignalsHeld &) = delete;

private:
    sigset_t m_before;
};

} // namespace glyfana
