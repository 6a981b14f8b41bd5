#include "engine/core/QuitSignal.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>

namespace engine {

namespace {

std::atomic<bool> gSignalled{false};
unsigned gGraceSeconds = 2;

void OnQuitSignal(int signal) {
    if (gSignalled.exchange(true)) {
        // Asked twice: end now, with the status of the signal.
        ::_exit(128 + signal);
    }
    ::alarm(gGraceSeconds);  // SIGALRM's default action ends the program if it is still here then
}

}  // namespace

void InstallQuitSignalHandlers(unsigned graceSeconds) {
    gGraceSeconds = graceSeconds == 0 ? 1 : graceSeconds;
    // SDL would turn the signals into a quit event that only a running frame loop reads.
    ::setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocked read returns EINTR
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    struct sigaction alarmDefault {};
    alarmDefault.sa_handler = SIG_DFL;
    ::sigaction(SIGALRM, &alarmDefault, nullptr);
}

bool QuitSignalled() {
    return gSignalled.load(std::memory_order_relaxed);
}

}  // namespace engine
