// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/end_signal_wakeup.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/process/end_signals.h"

namespace krombix {

EndSignalWakeup::EndSignalWakeup() {
    if (end_signals::wakeDescriptor() < 0 || ::pipe2(stopPipe_, O_CLOEXEC) != 0) return;
    thread_ = std::thread([this] { watch(); });
}

EndSignalWakeup::~EndSignalWakeup() {
    if (thread_.joinable()) {
        const char stop = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(stopPipe_[1], &stop, 1);
        thread_.join();
    }
    for (int descriptor : stopPipe_) {
        if (descriptor >= 0) ::close(descriptor);
    }
}

void EndSignalWakeup::watch() {
    pollfd watched[2] = {{end_signals::wakeDescriptor(), POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    while (::poll(watched, 2, -1) < 0 && errno == EINTR) {
    }
    if (!(watched[0].revents & POLLIN)) return;
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
}

}  // namespace krombix
