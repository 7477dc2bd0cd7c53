// What a window manager does to a window, for the window test on a bare virtual display (which has
// none): `close WINDOW` asks the window to close the way a title bar's close button does, `minimise
// WINDOW` and `restore WINDOW` mark it hidden and shown again the way a window manager announces it.
// `watch-full-screen WINDOW N` stands in for the manager's side of full screen: it takes the requests
// of WINDOW to enter or leave full screen, as a window manager does, and prints "full screen on" or
// "full screen off" for each of the first N, then exits (10 s at most). While it runs, it alone may
// move or map windows. WINDOW is an X window id as xdotool prints it.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <sys/select.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: window-manager-acts close|minimise|restore WINDOW | watch-full-screen WINDOW N\n");
    return 2;
}

// The window's _NET_WM_STATE requests sent to the root window, the way EWMH clients ask a manager.
int watchFullScreen(Display* display, Window window, long count) {
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(display, False);
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    std::printf("watching\n");
    std::fflush(stdout);
    const int fd = ConnectionNumber(display);
    for (int waited = 0; count > 0 && waited < 1000;) {
        if (!XPending(display)) {
            timeval tick{0, 10000};
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(fd, &readable);
            if (select(fd + 1, &readable, nullptr, nullptr, &tick) == 0)
                ++waited;
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ConfigureRequest) {
            // Granted as asked, as a manager without opinions would.
            XWindowChanges changes{};
            changes.x = event.xconfigurerequest.x;
            changes.y = event.xconfigurerequest.y;
            changes.width = event.xconfigurerequest.width;
            changes.height = event.xconfigurerequest.height;
            XConfigureWindow(display, event.xconfigurerequest.window,
                             static_cast<unsigned>(event.xconfigurerequest.value_mask), &changes);
        } else if (event.type == MapRequest) {
            XMapWindow(display, event.xmaprequest.window);
        } else if (event.type == ClientMessage && event.xclient.window == window &&
                   event.xclient.message_type == state &&
                   (static_cast<Atom>(event.xclient.data.l[1]) == fullScreen ||
                    static_cast<Atom>(event.xclient.data.l[2]) == fullScreen)) {
            std::printf("full screen %s\n", event.xclient.data.l[0] == 1   ? "on"
                                            : event.xclient.data.l[0] == 0 ? "off"
                                                                           : "toggled");
            std::fflush(stdout);
            --count;
        }
    }
    return count == 0 ? 0 : 1;
}

void sendDeleteRequest(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
}

void setHidden(Display* display, Window window, bool hidden) {
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    Atom hiddenState = XInternAtom(display, "_NET_WM_STATE_HIDDEN", False);
    XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&hiddenState), hidden ? 1 : 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 4 && std::strcmp(argv[1], "watch-full-screen") == 0))
        return usage();
    char* end = nullptr;
    const Window window = std::strtoul(argv[2], &end, 0);
    if (*end != '\0' || window == 0)
        return usage();
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "window-manager-acts: cannot open the display\n");
        return 1;
    }
    int status = 0;
    if (std::strcmp(argv[1], "close") == 0)
        sendDeleteRequest(display, window);
    else if (std::strcmp(argv[1], "minimise") == 0)
        setHidden(display, window, true);
    else if (std::strcmp(argv[1], "restore") == 0)
        setHidden(display, window, false);
    else if (std::strcmp(argv[1], "watch-full-screen") == 0)
        status = watchFullScreen(display, window, std::strtol(argv[3], nullptr, 10));
    else
        status = usage();
    XCloseDisplay(display);
    return status;
}
