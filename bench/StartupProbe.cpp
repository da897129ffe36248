// Starts a program and reports two moments of its start: when its first
// top-level window was mapped on the X server, and when the program first
// drew into that window, which is when the user sees its content. For each
// it gives the time in microseconds since the start and the peak resident
// memory in KiB so far. Output: "<map µs> <map KiB> <drawn µs> <drawn KiB>".
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The child's peak resident memory so far; ru_maxrss would need it ended.
long PeakKiB(pid_t child)
{
    std::ifstream status("/proc/" + std::to_string(child) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// The resources that X errors were about: an error about the window that
// was mapped means the probe cannot see the program draw into it.
std::set<XID> Failed;

// A window the probe merely watches may be gone, or be one that cannot be
// drawn into, before the probe's request reaches the server. Such errors
// are expected and ignored; Xlib's default handler would end the probe.
int IgnoreError(Display*, XErrorEvent* error)
{
    Failed.insert(error->resourceid);
    return 0;
}

// Whether a new window can show anything: input-only windows have no
// contents and take no damage object.
bool CanBeDrawnInto(Display* display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.c_class == InputOutput;
}

long long Microseconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(to - from).count();
}

} // namespace

pid_t Child = -1;

// A program that never shows a window, or never draws into it, must neither
// hang the benchmark nor fail it without a word.
extern "C" void GiveUp(int)
{
    static const char message[] = "startup_probe: no window was mapped and drawn into within 30 s\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
    if (Child > 0)
        kill(Child, SIGKILL);
    _exit(3);
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_probe PROGRAM [ARGS]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "startup_probe: cannot open display\n");
        return 1;
    }
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "startup_probe: the X server has no DAMAGE extension\n");
        return 1;
    }
    XSetErrorHandler(IgnoreError);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // The program's own chatter would only garble the table.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execv(argv[1], argv + 1);
        _exit(127);
    }

    // Every top-level window is watched from its creation, long before the
    // program can draw into it, so no drawing is missed.
    Child = child;
    std::signal(SIGALRM, GiveUp);
    alarm(30);
    std::set<Window> created;
    Window mappedWindow = None;
    std::chrono::steady_clock::time_point mapped;
    long mappedKiB = -1;
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify && event.xcreatewindow.parent == DefaultRootWindow(display)) {
            if (CanBeDrawnInto(display, event.xcreatewindow.window)) {
                XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
                created.insert(event.xcreatewindow.window);
            }
        } else if (event.type == MapNotify && mappedWindow == None && created.count(event.xmap.window) != 0) {
            mapped = std::chrono::steady_clock::now();
            mappedKiB = PeakKiB(child);
            mappedWindow = event.xmap.window;
            // Any error about its damage object has arrived by now.
            XSync(display, False);
            if (Failed.count(mappedWindow) != 0) {
                std::fprintf(stderr, "startup_probe: cannot watch the mapped window\n");
                kill(child, SIGKILL);
                return 1;
            }
        } else if (event.type == damageEvent + XDamageNotify &&
                   reinterpret_cast<XDamageNotifyEvent&>(event).drawable == mappedWindow && mappedWindow != None) {
            break;
        }
    }
    const auto drawn = std::chrono::steady_clock::now();
    const long drawnKiB = PeakKiB(child);

    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    XCloseDisplay(display);
    std::printf("%lld %ld %lld %ld\n", Microseconds(start, mapped), mappedKiB, Microseconds(start, drawn), drawnKiB);
    return 0;
}
