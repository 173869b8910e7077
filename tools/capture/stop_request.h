// stop_request.h -- the capture's stop request: set by SIGINT or SIGTERM, looked at by every wait that may be long.
#pragma once

#include <csignal>

extern volatile std::sig_atomic_t stopAsked;  // the signal that asked the capture to stop, 0 while none
