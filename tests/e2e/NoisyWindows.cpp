// A program whose first top-level windows cannot be drawn into: one is
// input-only and one is destroyed at once. Only then does it map a window and
// draw into it. The start-up probe must see through the first two.
#include <X11/Xlib.h>

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 1;
    const Window root = DefaultRootWindow(display);
    XSetWindowAttributes attributes = {};
    XCreateWindow(display, root, 0, 0, 10, 10, 0, 0, InputOnly, CopyFromParent, 0, &attributes);
    XDestroyWindow(display, XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0));
    const Window window = XCreateSimpleWindow(display, root, 0, 0, 100, 100, 0, 0, WhitePixel(display, 0));
    XSelectInput(display, window, ExposureMask);
    XMapWindow(display, window);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == Expose) {
            XFillRectangle(display, window, DefaultGC(display, 0), 0, 0, 50, 50);
            XFlush(display);
        }
    }
}
