// window_probe: starts a program on the X server of $DISPLAY and watches it
// from outside, as a user would see it, without changing the program.
//
//   window_probe [--seconds S] [--settle S] [--move X,Y] [--server-pid PID]
//                [--timeout S] [--no-question] NAME -- COMMAND [ARGUMENT...]
//   window_probe --window-manager-answers
//
// NAME is part of the title of the window to watch. Printed on one line,
// times in milliseconds from just before the fork:
//   map_ms     the window is mapped;
//   paint_ms   the first drawing into it after that (DAMAGE extension);
//   active_ms  the window manager made it the active window (only when a
//              window manager runs, else 0);
//   shown_ms   the latest of the three: the window is up, drawn and active.
// With --seconds S it then (after an optional pointer move with xdotool to
// X,Y inside the window, and --settle seconds, default 1) measures S
// seconds of running:
//   cpu_ms / server_cpu_ms   CPU time (all threads, from the scheduler's
//                            run times) of the program and of the process
//                            --server-pid; stat_cpu_ms / server_stat_cpu_ms
//                            the same from /proc/PID/stat's clock ticks;
//   damage_events / damage_px  the drawing requests into the window and
//                            the pixels they covered;
//   hwm_kb / rss_kb          the program's peak and current resident memory.
// Then it lets the program and the window manager catch up (see catch_up:
// a ping, then a question to the window manager, which --no-question
// leaves out), and ends the program (SIGTERM). Exit status 1 when the
// program ends by itself or its window does not come within --timeout
// (default 30 s).
//
// --window-manager-answers starts nothing: it asks the window manager the
// question that catch_up asks and prints "yes" if an answer comes within
// 10 s, else "no" (fluxbox lists the question and never answers it; with
// no window manager nobody does). Asked once, while the window manager is
// idle, it tells a caller whether the starts that follow should ask it.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const std::string& why)
{
    std::fprintf(stderr, "window_probe: %s\n", why.c_str());
    std::exit(1);
}

double ms_since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// User + system CPU time of a process, all its threads, in milliseconds, as
// the kernel counts it in /proc/PID/stat: in whole clock ticks (10 ms here),
// charged to whoever runs when a tick comes.
double stat_cpu_ms(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line))
        fail("cannot read /proc/" + std::to_string(pid) + "/stat");
    // Fields after the command name, which is in parentheses and may hold spaces.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::vector<std::string> fields{std::istream_iterator<std::string>(rest), {}};
    // Fields 14 and 15 of the line (utime, stime) are 12 and 13 after the name.
    const double ticks = std::stod(fields.at(11)) + std::stod(fields.at(12));
    return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The time that the scheduler has run each of a process's threads, added
// up, in milliseconds: to the nanosecond, where the clock-tick count of
// /proc/PID/stat misses or overcharges short runs such as a 500 ms tick's.
double cpu_ms(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir)
        fail("cannot read " + tasks);
    double ns = 0;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream in(tasks + "/" + entry->d_name + "/schedstat");
        double run = 0;
        if (in >> run)
            ns += run;
    }
    closedir(dir);
    return ns / 1e6;
}

// A field of /proc/PID/status in kB (VmHWM, VmRSS).
long status_kb(pid_t pid, const std::string& field)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return -1;
}

int ignore_x_errors(Display*, XErrorEvent*) { return 0; } // windows may go before we look at them

struct Options {
    double seconds = 0, settle = 1, timeout = 30;
    bool question = true;               // catch_up asks the window manager its question
    bool window_manager_answers = false; // only find out whether it answers
    std::string move; // "X,Y" inside the window, or empty
    pid_t server = 0;
    std::string name;
    std::vector<char*> command;
};

Options parse(int argc, char** argv)
{
    Options o;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        const std::string a = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                fail(a + " needs a value");
            return argv[++i];
        };
        if (a == "--seconds")
            o.seconds = std::stod(value());
        else if (a == "--settle")
            o.settle = std::stod(value());
        else if (a == "--timeout")
            o.timeout = std::stod(value());
        else if (a == "--move")
            o.move = value();
        else if (a == "--server-pid")
            o.server = static_cast<pid_t>(std::stol(value()));
        else if (a == "--no-question")
            o.question = false;
        else if (a == "--window-manager-answers")
            o.window_manager_answers = true;
        else if (o.name.empty())
            o.name = a;
        else
            fail("unexpected argument " + a);
    }
    for (++i; i < argc; ++i)
        o.command.push_back(argv[i]);
    if (o.window_manager_answers ? !o.name.empty() || !o.command.empty() : o.name.empty() || o.command.empty())
        fail("usage: window_probe [--seconds S] [--settle S] [--move X,Y] [--server-pid PID] [--timeout S] "
             "[--no-question] NAME -- COMMAND...\n"
             "       window_probe --window-manager-answers");
    o.command.push_back(nullptr);
    return o;
}

class Probe {
public:
    explicit Probe(const Options& options) : o_(options)
    {
        display_ = XOpenDisplay(nullptr);
        if (!display_)
            fail("cannot open the display");
        XSetErrorHandler(ignore_x_errors);
        int error_base = 0;
        if (!XDamageQueryExtension(display_, &damage_event_, &error_base))
            fail("the X server has no DAMAGE extension");
        root_ = DefaultRootWindow(display_);
        net_wm_name_ = XInternAtom(display_, "_NET_WM_NAME", False);
        utf8_ = XInternAtom(display_, "UTF8_STRING", False);
        net_active_ = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
        net_client_list_ = XInternAtom(display_, "_NET_CLIENT_LIST", False);
        wm_protocols_ = XInternAtom(display_, "WM_PROTOCOLS", False);
        net_wm_ping_ = XInternAtom(display_, "_NET_WM_PING", False);
        net_frame_extents_ = XInternAtom(display_, "_NET_FRAME_EXTENTS", False);
        have_wm_ = root_window_property(XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False)) != 0;
        // Structure: a program answers a ping with this mask on the root window.
        XSelectInput(display_, root_, StructureNotifyMask | SubstructureNotifyMask | PropertyChangeMask);
        XSync(display_, False);
    }

    void start()
    {
        t0_ = Clock::now();
        pid_ = fork();
        if (pid_ < 0)
            fail("cannot fork");
        if (pid_ == 0) {
            dup2(2, 1); // our standard output carries the figures only
            execvp(o_.command[0], o_.command.data());
            std::fprintf(stderr, "window_probe: cannot run %s\n", o_.command[0]);
            _exit(127);
        }
    }

    // Waits until the window is mapped, painted and (with a window
    // manager) active.
    void wait_until_shown()
    {
        const auto deadline = t0_ + std::chrono::duration<double>(o_.timeout);
        while (!(map_ms_ > 0 && paint_ms_ > 0 && (active_ms_ > 0 || !have_wm_))) {
            if (Clock::now() > deadline)
                fail("no window titled '" + o_.name + "' came up within the timeout (" + seen() + ")");
            pump(std::chrono::milliseconds(50));
        }
    }

    void run()
    {
        if (!o_.move.empty()) {
            const std::string x = o_.move.substr(0, o_.move.find(',')), y = o_.move.substr(o_.move.find(',') + 1);
            const std::string w = std::to_string(target_);
            xdotool({"xdotool", "mousemove", "--window", w.c_str(), x.c_str(), y.c_str()});
        }
        pump_for(o_.settle);
        const double cpu0 = cpu_ms(pid_), server0 = o_.server ? cpu_ms(o_.server) : 0;
        const double stat0 = stat_cpu_ms(pid_), server_stat0 = o_.server ? stat_cpu_ms(o_.server) : 0;
        damage_events_ = 0;
        damage_px_ = 0;
        pump_for(o_.seconds);
        cpu_ = cpu_ms(pid_) - cpu0;
        server_cpu_ = o_.server ? cpu_ms(o_.server) - server0 : 0;
        stat_cpu_ = stat_cpu_ms(pid_) - stat0;
        server_stat_cpu_ = o_.server ? stat_cpu_ms(o_.server) - server_stat0 : 0;
        hwm_kb_ = status_kb(pid_, "VmHWM");
        rss_kb_ = status_kb(pid_, "VmRSS");
    }

    // Lets the program and the window manager catch up before the program
    // is ended. metacity 3.46 ends on an X error (BadWindow, from an
    // XSelectInput while it handles an event) when it comes late to a
    // window that a program created just after its window became active
    // and that went with the program meanwhile: a program ended at once, on
    // a machine busy enough to keep metacity behind, took metacity with it,
    // and no later window became active. So first a ping (EWMH
    // _NET_WM_PING, where the window takes one), which the program answers
    // once it has handled everything before it, then, unless told that the
    // window manager does not answer it, a question to the window manager,
    // which it answers once it has handled everything the program did
    // before that.
    void catch_up()
    {
        if (!have_wm_ || !target_)
            return;
        if (takes_pings(target_)) {
            XEvent ping = client_message(target_, wm_protocols_,
                                         {static_cast<long>(net_wm_ping_), CurrentTime, static_cast<long>(target_)});
            pinged_ = false;
            XSendEvent(display_, target_, False, NoEventMask, &ping);
            wait_for(pinged_);
        }
        if (o_.question)
            ask_window_manager();
    }

    // Asks the window manager the size of the frame of a window of our own
    // (EWMH _NET_REQUEST_FRAME_EXTENTS) and waits for the answer, 10 s at
    // most. Returns whether it came.
    bool ask_window_manager()
    {
        if (!have_wm_)
            return false;
        const Window mine = XCreateSimpleWindow(display_, root_, -1, -1, 1, 1, 0, 0, 0);
        XSelectInput(display_, mine, PropertyChangeMask);
        XEvent question = client_message(mine, XInternAtom(display_, "_NET_REQUEST_FRAME_EXTENTS", False), {});
        answered_ = false;
        asker_ = mine;
        XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &question);
        wait_for(answered_);
        asker_ = 0;
        XDestroyWindow(display_, mine);
        XSync(display_, False);
        return answered_;
    }

    void stop()
    {
        kill(pid_, SIGTERM);
        for (int i = 0; i < 200; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_)
                return;
            usleep(10000);
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }

    // Waits until the window manager has let go of the window (it no
    // longer lists it among its clients), so that the next start does not
    // share the window manager with this window's end.
    void wait_until_let_go()
    {
        if (!have_wm_ || !target_)
            return;
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (window_manager_lists(target_) && Clock::now() < deadline)
            usleep(2000);
    }

    void print() const
    {
        const double shown = std::max({map_ms_, paint_ms_, active_ms_});
        std::printf("map_ms=%.1f paint_ms=%.1f active_ms=%.1f shown_ms=%.1f", map_ms_, paint_ms_, active_ms_, shown);
        if (o_.seconds > 0)
            std::printf(" seconds=%.1f cpu_ms=%.1f server_cpu_ms=%.1f stat_cpu_ms=%.0f server_stat_cpu_ms=%.0f damage_events=%lld damage_px=%lld hwm_kb=%ld rss_kb=%ld",
                        o_.seconds, cpu_, server_cpu_, stat_cpu_, server_stat_cpu_, damage_events_, damage_px_, hwm_kb_, rss_kb_);
        std::printf("\n");
    }

private:
    // What was seen of the window so far, for a failure's message.
    std::string seen() const
    {
        if (!target_)
            return "no such window";
        return "map_ms=" + std::to_string(map_ms_) + " paint_ms=" + std::to_string(paint_ms_) +
               " active_ms=" + std::to_string(active_ms_);
    }

    void xdotool(std::vector<const char*> argv)
    {
        argv.push_back(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            execvp(argv[0], const_cast<char* const*>(argv.data()));
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            fail("xdotool failed");
    }

    void pump_for(double seconds)
    {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end)
            pump(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()) + std::chrono::milliseconds(1));
    }

    // Handles the events that come within `wait`.
    void pump(std::chrono::milliseconds wait)
    {
        if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == pid_)
            fail(std::string(o_.command[0]) + " ended by itself");
        if (!XPending(display_)) {
            pollfd fd{ConnectionNumber(display_), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(wait.count()));
        }
        while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
            handle(event);
        }
    }

    void handle(const XEvent& event)
    {
        if (event.type == damage_event_ + XDamageNotify) {
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            if (damage.drawable != target_)
                return;
            if (map_ms_ > 0 && paint_ms_ == 0)
                paint_ms_ = ms_since(t0_);
            ++damage_events_;
            damage_px_ += static_cast<long long>(damage.area.width) * damage.area.height;
            return;
        }
        switch (event.type) {
        case ClientMessage: // the program's answer to a ping, sent to the root window
            if (event.xclient.message_type == wm_protocols_ &&
                static_cast<Atom>(event.xclient.data.l[0]) == net_wm_ping_ &&
                static_cast<Window>(event.xclient.data.l[2]) == target_)
                pinged_ = true;
            break;
        case CreateNotify:
            if (!event.xcreatewindow.override_redirect && event.xcreatewindow.parent == root_)
                watch(event.xcreatewindow.window);
            break;
        case MapNotify:
            if (event.xmap.window == target_ && map_ms_ == 0)
                map_ms_ = ms_since(t0_);
            break;
        case PropertyNotify:
            if (asker_ && event.xproperty.window == asker_)
                answered_ = answered_ || event.xproperty.atom == net_frame_extents_;
            else if (event.xproperty.window == root_ && event.xproperty.atom == net_active_) {
                if (target_ && active_ms_ == 0 && root_window_property(net_active_) == target_)
                    active_ms_ = ms_since(t0_);
            } else if (!target_ && (event.xproperty.atom == XA_WM_NAME || event.xproperty.atom == net_wm_name_)) {
                consider(event.xproperty.window);
            }
            break;
        default:
            break;
        }
    }

    void watch(Window w)
    {
        XSelectInput(display_, w, StructureNotifyMask | PropertyChangeMask);
        if (!target_)
            consider(w);
    }

    // Takes w as the window to watch when its title holds the name.
    void consider(Window w)
    {
        if (title(w).find(o_.name) == std::string::npos)
            return;
        target_ = w;
        XDamageCreate(display_, w, XDamageReportRawRectangles);
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display_, w, &attributes) && attributes.map_state != IsUnmapped)
            map_ms_ = ms_since(t0_); // mapped before we looked: late by our reaction time at most
        if (have_wm_ && root_window_property(net_active_) == w)
            active_ms_ = ms_since(t0_);
    }

    std::string title(Window w)
    {
        std::string result;
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, w, net_wm_name_, 0, 1024, False, utf8_, &type, &format, &items, &after, &data) ==
                Success &&
            data) {
            result.assign(reinterpret_cast<char*>(data), items);
            XFree(data);
        }
        char* name = nullptr;
        if (XFetchName(display_, w, &name) && name) {
            result += '\n';
            result += name;
            XFree(name);
        }
        return result;
    }

    // The windows that a property of the root window lists, such as
    // _NET_CLIENT_LIST.
    std::vector<Window> root_windows(Atom property)
    {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        std::vector<Window> windows;
        if (XGetWindowProperty(display_, root_, property, 0, 4096, False, XA_WINDOW, &type, &format, &items, &after,
                               &data) == Success &&
            data) {
            if (format == 32) {
                const auto* values = reinterpret_cast<const unsigned long*>(data);
                windows.assign(values, values + items);
            }
            XFree(data);
        }
        return windows;
    }

    // The window that a property of the root window names, such as
    // _NET_ACTIVE_WINDOW: its first item. Window managers may write more
    // (xfwm4 writes _NET_ACTIVE_WINDOW as the window and a 0).
    Window root_window_property(Atom property)
    {
        const std::vector<Window> windows = root_windows(property);
        return windows.empty() ? 0 : windows.front();
    }

    static XEvent client_message(Window window, Atom type, std::initializer_list<long> data)
    {
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = window;
        message.xclient.message_type = type;
        message.xclient.format = 32;
        std::copy(data.begin(), data.end(), message.xclient.data.l);
        return message;
    }

    bool takes_pings(Window w)
    {
        Atom* protocols = nullptr;
        int count = 0;
        if (!XGetWMProtocols(display_, w, &protocols, &count))
            return false;
        const bool takes = std::find(protocols, protocols + count, net_wm_ping_) != protocols + count;
        XFree(protocols);
        return takes;
    }

    // Handles events until `flag` is set, 10 s at most.
    void wait_for(const bool& flag)
    {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        XFlush(display_);
        while (!flag && Clock::now() < deadline)
            pump(std::chrono::milliseconds(50));
    }

    bool window_manager_lists(Window w)
    {
        const std::vector<Window> clients = root_windows(net_client_list_);
        return std::find(clients.begin(), clients.end(), w) != clients.end();
    }

    const Options& o_;
    Display* display_ = nullptr;
    Window root_ = 0, target_ = 0;
    Atom net_wm_name_ = 0, utf8_ = 0, net_active_ = 0, net_client_list_ = 0;
    Atom wm_protocols_ = 0, net_wm_ping_ = 0, net_frame_extents_ = 0;
    Window asker_ = 0; // our window that asks the window manager a question
    bool pinged_ = false, answered_ = false;
    int damage_event_ = 0;
    bool have_wm_ = false;
    pid_t pid_ = 0;
    Clock::time_point t0_;
    double map_ms_ = 0, paint_ms_ = 0, active_ms_ = 0, cpu_ = 0, server_cpu_ = 0, stat_cpu_ = 0, server_stat_cpu_ = 0;
    long long damage_events_ = 0, damage_px_ = 0;
    long hwm_kb_ = 0, rss_kb_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    const Options options = parse(argc, argv);
    Probe probe(options);
    if (options.window_manager_answers) {
        std::printf("%s\n", probe.ask_window_manager() ? "yes" : "no");
        return 0;
    }
    probe.start();
    probe.wait_until_shown();
    if (options.seconds > 0)
        probe.run();
    probe.catch_up();
    probe.stop();
    probe.wait_until_let_go();
    probe.print();
    return 0;
}
