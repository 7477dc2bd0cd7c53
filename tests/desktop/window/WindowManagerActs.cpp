// What a window manager does to a window, for the window test on a bare virtual display (which has
// none): `close WINDOW` asks the window to close the way a title bar's close button does, `minimise
// WINDOW` and `restore WINDOW` mark it hidden and shown again the way a window manager announces it.
// WINDOW is an X window id as xdotool prints it.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int usage() {
    std::fprintf(stderr, "usage: window-manager-acts close|minimise|restore WINDOW\n");
    return 2;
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
    if (argc != 3)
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
    else
        status = usage();
    XCloseDisplay(display);
    return status;
}
