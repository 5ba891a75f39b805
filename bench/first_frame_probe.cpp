// SPDX-License-Identifier: GPL-2.0-or-later
// Start-up to the first frame, seen from outside: starts the editor in a terminal of its own
// (a pseudo-terminal) or, with a display, as a window, and times from the fork to the moment
// the first frame is there: the frame's bottom-right corner written to the terminal, or the
// window's first non-black pixel. Then kills it. Prints one time in milliseconds per run.
//   krombix_first_frame_probe terminal|window EDITOR [RUNS]
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if KROMBIX_PROBE_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kFrameCorner = "\xe2\x94\x98";  // the frame's bottom-right corner
constexpr auto kGiveUp = std::chrono::seconds(10);

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void endChild(pid_t child) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

double terminalRun(const char* editor) {
    winsize size{};
    size.ws_row = 30;
    size.ws_col = 80;
    int master = -1;
    const auto start = Clock::now();
    const pid_t child = ::forkpty(&master, nullptr, nullptr, &size);
    if (child < 0) return -1;
    if (child == 0) {
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::setenv("TERM", "xterm-256color", 1);
        ::execl(editor, editor, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::string seen;
    double result = -1;
    while (Clock::now() - start < kGiveUp) {
        pollfd ready{master, POLLIN, 0};
        if (::poll(&ready, 1, 100) <= 0) continue;
        char buffer[8192];
        const ssize_t got = ::read(master, buffer, sizeof buffer);
        if (got <= 0) break;
        seen.append(buffer, static_cast<std::size_t>(got));
        if (seen.find(kFrameCorner) != std::string::npos) {
            result = millisecondsSince(start);
            break;
        }
    }
    endChild(child);
    ::close(master);
    return result;
}

#if KROMBIX_PROBE_X11
bool showsAnything(Display* display, Window window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.width < 2) return false;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return false;
    bool lit = false;
    for (int y = 0; y < attributes.height && !lit; y += 2) {
        for (int x = 0; x < attributes.width && !lit; x += 2) lit = XGetPixel(image, x, y) != 0;
    }
    XDestroyImage(image);
    return lit;
}

int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

double windowRun(const char* editor) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return -1;
    XSetErrorHandler(ignoreErrors);
    XSync(display, False);
    const auto start = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        // The audio and driver libraries talk on standard error when there is no device.
        const int nowhere = ::open("/dev/null", O_WRONLY);
        ::dup2(nowhere, STDERR_FILENO);
        ::execl(editor, editor, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    double result = -1;
    // Nothing else is on the screen of the probe's server: the first lit pixel is the editor's.
    while (Clock::now() - start < kGiveUp && result < 0) {
        if (showsAnything(display, DefaultRootWindow(display))) result = millisecondsSince(start);
        if (result < 0) ::usleep(200);
    }
    endChild(child);
    XCloseDisplay(display);
    return result;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s terminal|window EDITOR [RUNS]\n", argv[0]);
        return 2;
    }
    const std::string kind = argv[1];
    const int runs = argc > 3 ? std::atoi(argv[3]) : 1;
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        double time = -1;
        if (kind == "terminal") time = terminalRun(argv[2]);
#if KROMBIX_PROBE_X11
        if (kind == "window") time = windowRun(argv[2]);
#endif
        if (time < 0) {
            std::fprintf(stderr, "no first frame from %s (%s)\n", argv[2], kind.c_str());
            return 1;
        }
        times.push_back(time);
    }
    std::sort(times.begin(), times.end());
    std::printf("%.3f\n", times[times.size() / 2]);
    return 0;
}
