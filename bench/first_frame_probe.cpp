// SPDX-License-Identifier: GPL-2.0-or-later
// Start-up to the first frame, seen from outside: starts the editor in a terminal of its own
// (a pseudo-terminal) or, with a display, as a window, and times from the fork to the moment
// the first frame is there: the frame's bottom-right corner written to the terminal, or the
// window's first non-black pixel, looked for where the X server reports damage. Then kills it.
// Prints the median time in milliseconds over the runs.
//   krombix_first_frame_probe terminal|window EDITOR [RUNS]
// Beside its floor: the editor's first frame is captured once, then runs of the editor and of
// FLOOR, a program that writes the same bytes to its terminal, alternate. Prints both medians.
//   krombix_first_frame_probe terminal-floor EDITOR FLOOR [RUNS]
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/mman.h>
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
#include <X11/extensions/Xdamage.h>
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

// The bytes a floor program is given on descriptor 3.
constexpr int kFloorBytes = 3;

// Runs `program` in a pseudo-terminal of 80 x 30 until it has written the frame's last corner.
// `frame`, when given, gets every byte up to that corner; `floorBytes`, when not -1, becomes
// the program's descriptor 3.
double terminalRun(const char* program, std::string* frame = nullptr, int floorBytes = -1) {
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
        if (floorBytes >= 0) ::dup2(floorBytes, kFloorBytes);
        ::execl(program, program, static_cast<char*>(nullptr));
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
        if (const auto corner = seen.find(kFrameCorner); corner != std::string::npos) {
            result = millisecondsSince(start);
            if (frame) *frame = seen.substr(0, corner + std::strlen(kFrameCorner));
            break;
        }
    }
    endChild(child);
    ::close(master);
    return result;
}

// The editor's first frame in a memory file, for the floor program to write.
int captureFirstFrame(const char* editor) {
    std::string frame;
    if (terminalRun(editor, &frame) < 0) return -1;
    const int bytes = ::memfd_create("krombix-first-frame", 0);
    if (bytes < 0) return -1;
    if (::write(bytes, frame.data(), frame.size()) != static_cast<ssize_t>(frame.size())) {
        ::close(bytes);
        return -1;
    }
    return bytes;
}

#if KROMBIX_PROBE_X11
bool showsAnything(Display* display, Window window, const XRectangle& area) {
    XImage* image =
        XGetImage(display, window, area.x, area.y, area.width, area.height, AllPlanes, ZPixmap);
    if (!image) return false;
    bool lit = false;
    for (int y = 0; y < area.height && !lit; ++y) {
        for (int x = 0; x < area.width && !lit; ++x) lit = XGetPixel(image, x, y) != 0;
    }
    XDestroyImage(image);
    return lit;
}

int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// Waits for the X connection's next event, or until the deadline.
bool awaitEvent(Display* display, Clock::time_point giveUpAt) {
    if (XPending(display) > 0) return true;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(giveUpAt - Clock::now());
    if (left.count() <= 0) return false;
    pollfd ready{ConnectionNumber(display), POLLIN, 0};
    return ::poll(&ready, 1, static_cast<int>(left.count())) > 0;
}

double windowRun(const char* editor) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return -1;
    XSetErrorHandler(ignoreErrors);
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        XCloseDisplay(display);
        return -1;
    }
    const Window root = DefaultRootWindow(display);
    // Every rectangle drawn on the screen, windows inside the root included, as it is drawn.
    const Damage damage = XDamageCreate(display, root, XDamageReportRawRectangles);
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
    while (result < 0 && awaitEvent(display, start + kGiveUp)) {
        while (result < 0 && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != damageEvent + XDamageNotify) continue;
            const auto& drawn = reinterpret_cast<const XDamageNotifyEvent&>(event);
            if (showsAnything(display, root, drawn.area)) result = millisecondsSince(start);
        }
    }
    endChild(child);
    XDamageDestroy(display, damage);
    XCloseDisplay(display);
    return result;
}
#endif

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

int terminalBesideFloor(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s terminal-floor EDITOR FLOOR [RUNS]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 4 ? std::atoi(argv[4]) : 1;
    const int frame = captureFirstFrame(argv[2]);
    if (frame < 0) {
        std::fprintf(stderr, "no first frame from %s\n", argv[2]);
        return 1;
    }
    std::vector<double> editor, floor;
    for (int run = 0; run < runs; ++run) {
        editor.push_back(terminalRun(argv[2]));
        floor.push_back(terminalRun(argv[3], nullptr, frame));
        if (editor.back() < 0 || floor.back() < 0) {
            std::fprintf(stderr, "no first frame from %s or %s\n", argv[2], argv[3]);
            return 1;
        }
    }
    std::printf("%.3f %.3f\n", median(editor), median(floor));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: %s terminal|window EDITOR [RUNS]\n       %s terminal-floor EDITOR "
                     "FLOOR [RUNS]\n",
                     argv[0], argv[0]);
        return 2;
    }
    const std::string kind = argv[1];
    if (kind == "terminal-floor") return terminalBesideFloor(argc, argv);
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
    std::printf("%.3f\n", median(times));
    return 0;
}
