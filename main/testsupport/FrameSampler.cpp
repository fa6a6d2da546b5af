// vk_frame_sampler CLASS: writes to its output, from each window's first map
// until it is ended (SIGTERM, or its X server goes), every top-level window
// of the program whose WM_CLASS names CLASS that the window manager manages
// (override-redirect menus and popups left out): its frame as the user sees
// it, whether it is viewable, and the window manager's states of it. A line
// is written for a window only when one of these changed:
//
//   MS ID PID viewable|unmapped|gone X,Y,WIDTH,HEIGHT STATES TITLE
//
// MS the wall clock in milliseconds (the shell's $EPOCHREALTIME times a
// thousand, so a script's own lines sort in), ID the client window (0x...),
// STATES the window's _NET_WM_STATE without the _NET_WM_STATE_ prefix,
// comma-separated and sorted ("-" for none; FOCUSED left out). The frame is
// measured as the shell's frame_of measures it: the client area and the
// frame the window manager says it draws around it (_NET_FRAME_EXTENTS),
// since a frame window may hold borders nobody sees (metacity's invisible
// resize borders); the frame window itself where the window manager says
// nothing (twm); the window itself, border included, where it has no frame.
// Once it watches, it writes "MS ready".
//
// It samples on every event of the windows concerned (the root's children
// made, moved, mapped and reparented, the clients' own changes and
// properties) and at the latest every 20 ms.
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

volatile sig_atomic_t stopRequested = 0;
void requestStop(int) { stopRequested = 1; }

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <class T>
Reply<T> owned(T* p)
{
    return Reply<T>(p, &std::free);
}

struct Sample {
    bool viewable = false;
    int x = 0, y = 0, width = 0, height = 0;
    unsigned pid = 0;
    std::string states, title;
    bool operator==(const Sample&) const = default;
};

class Sampler {
public:
    Sampler(xcb_connection_t* c, xcb_window_t root, std::string wmClass) : c_(c), root_(root), class_(std::move(wmClass))
    {
        for (const char* name : {"WM_CLASS", "_NET_WM_NAME", "UTF8_STRING", "WM_NAME", "_NET_WM_PID", "_NET_WM_STATE",
                                 "_NET_FRAME_EXTENTS", "_NET_WM_STATE_FOCUSED"})
            atoms_[name] = intern(name);
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c_);
    }

    // One pass over the program's windows (looked for anew where asked); a
    // line for each that changed.
    void sample(bool lookAgain)
    {
        // A window is measured by several requests: the server held for the
        // pass, so that none of them sees a later state than another (a
        // window being hidden read as still shown, with the frame its window
        // manager was already taking away: openbox's extents zeroed,
        // metacity's client at the frame's corner).
        xcb_grab_server(c_);
        struct Ungrab {
            xcb_connection_t* c;
            ~Ungrab()
            {
                xcb_ungrab_server(c);
                xcb_flush(c);
            }
        } ungrab{c_};
        if (lookAgain) clients_ = findClients();
        const std::vector<xcb_window_t>& clients = clients_;
        for (xcb_window_t w : clients) {
            Sample s;
            if (!measure(w, s)) continue;
            auto it = last_.find(w);
            if (it == last_.end()) {
                if (!s.viewable) continue; // not yet mapped: nothing to see
                watch(w);
                last_.emplace(w, s);
                write(w, s, s.viewable ? "viewable" : "unmapped");
            } else if (!(it->second == s)) {
                it->second = s;
                write(w, s, s.viewable ? "viewable" : "unmapped");
            }
        }
        for (auto it = last_.begin(); it != last_.end();) {
            if (std::find(clients.begin(), clients.end(), it->first) == clients.end()) {
                it->second.viewable = false;
                write(it->first, it->second, "gone");
                it = last_.erase(it);
            } else {
                ++it;
            }
        }
    }

    void writeLine(const char* text)
    {
        std::printf("%s %s\n", now().c_str(), text);
        std::fflush(stdout);
    }

private:
    xcb_atom_t intern(const char* name)
    {
        auto r = owned(xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(std::strlen(name)), name), nullptr));
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    std::string atomName(xcb_atom_t atom)
    {
        auto found = names_.find(atom);
        if (found != names_.end()) return found->second;
        auto r = owned(xcb_get_atom_name_reply(c_, xcb_get_atom_name(c_, atom), nullptr));
        std::string name = r ? std::string(xcb_get_atom_name_name(r.get()), size_t(xcb_get_atom_name_name_length(r.get())))
                             : std::to_string(atom);
        names_[atom] = name;
        return name;
    }

    static std::string now()
    {
        timespec t{};
        clock_gettime(CLOCK_REALTIME, &t);
        const long long tenths = (long long)t.tv_sec * 10000 + t.tv_nsec / 100000;
        return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    }

    void write(xcb_window_t w, const Sample& s, const char* state)
    {
        std::printf("%s 0x%x %u %s %d,%d,%d,%d %s %s\n", now().c_str(), unsigned(w), s.pid, state, s.x, s.y, s.width, s.height,
                    s.states.empty() ? "-" : s.states.c_str(), s.title.c_str());
        std::fflush(stdout);
    }

    void watch(xcb_window_t w)
    {
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c_, w, XCB_CW_EVENT_MASK, &mask);
    }

    Reply<xcb_get_property_reply_t> property(xcb_window_t w, xcb_atom_t name, xcb_atom_t type, uint32_t length = 1024)
    {
        return owned(xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, name, type, 0, length), nullptr));
    }

    static std::string text(const Reply<xcb_get_property_reply_t>& r)
    {
        if (!r || r->format != 8) return {};
        return std::string(static_cast<const char*>(xcb_get_property_value(r.get())), size_t(xcb_get_property_value_length(r.get())));
    }

    bool ours(const Reply<xcb_get_property_reply_t>& wmClass) const
    {
        // WM_CLASS: instance and class, each ended by a NUL.
        const std::string both = text(wmClass);
        size_t start = 0;
        while (start < both.size()) {
            const size_t end = std::min(both.find('\0', start), both.size());
            if (both.compare(start, end - start, class_) == 0) return true;
            start = end + 1;
        }
        return false;
    }

    // The program's top-level windows: root children, or within the frames
    // of a reparenting window manager (openbox puts a client two deep).
    // Requests go out a level at a time, answers are read after.
    std::vector<xcb_window_t> findClients()
    {
        std::vector<xcb_window_t> level{root_}, found;
        for (int depth = 0; depth < 4 && !level.empty(); ++depth) {
            std::vector<xcb_query_tree_cookie_t> trees;
            for (xcb_window_t w : level) trees.push_back(xcb_query_tree(c_, w));
            std::vector<xcb_window_t> children;
            for (auto cookie : trees) {
                auto r = owned(xcb_query_tree_reply(c_, cookie, nullptr));
                if (!r) continue;
                const xcb_window_t* kids = xcb_query_tree_children(r.get());
                children.insert(children.end(), kids, kids + xcb_query_tree_children_length(r.get()));
            }
            std::vector<xcb_get_property_cookie_t> classes;
            std::vector<xcb_get_window_attributes_cookie_t> attributes;
            for (xcb_window_t w : children) {
                classes.push_back(xcb_get_property(c_, 0, w, atoms_["WM_CLASS"], XCB_ATOM_STRING, 0, 256));
                attributes.push_back(xcb_get_window_attributes(c_, w));
            }
            level.clear();
            for (size_t i = 0; i < children.size(); ++i) {
                auto cls = owned(xcb_get_property_reply(c_, classes[i], nullptr));
                auto attr = owned(xcb_get_window_attributes_reply(c_, attributes[i], nullptr));
                if (!attr) continue;
                if (ours(cls)) {
                    if (!attr->override_redirect) found.push_back(children[i]);
                } else {
                    level.push_back(children[i]);
                }
            }
        }
        return found;
    }

    // The window's absolute rectangle, border included (as xwininfo gives
    // it).
    bool outerRect(xcb_window_t w, int& x, int& y, int& width, int& height)
    {
        auto g = owned(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr));
        if (!g) return false;
        const int b = g->border_width;
        auto t = owned(xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, w, root_, int16_t(-b), int16_t(-b)), nullptr));
        if (!t) return false;
        x = t->dst_x;
        y = t->dst_y;
        width = g->width + 2 * b;
        height = g->height + 2 * b;
        return true;
    }

    // The ancestor the root holds: the window manager's frame (the window
    // itself where it has none).
    xcb_window_t outerWindow(xcb_window_t w)
    {
        for (int depth = 0; depth < 8; ++depth) {
            auto r = owned(xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr));
            if (!r || r->parent == root_ || r->parent == XCB_WINDOW_NONE) break;
            w = r->parent;
        }
        return w;
    }

    bool measure(xcb_window_t w, Sample& s)
    {
        auto attr = owned(xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr));
        if (!attr) return false;
        const xcb_window_t outer = outerWindow(w);
        // A client the window manager does not hold in a frame of its own is
        // not one it shows: it let go of it (the window being hidden) or has
        // not framed it yet.
        s.viewable = attr->map_state == XCB_MAP_STATE_VIEWABLE && outer != w;
        auto extents = property(w, atoms_["_NET_FRAME_EXTENTS"], XCB_ATOM_CARDINAL, 4);
        if (outer == w) {
            if (!outerRect(w, s.x, s.y, s.width, s.height)) return false;
        } else if (extents && extents->format == 32 && xcb_get_property_value_length(extents.get()) == 16) {
            const uint32_t* e = static_cast<const uint32_t*>(xcb_get_property_value(extents.get()));
            if (!outerRect(w, s.x, s.y, s.width, s.height)) return false;
            s.x -= int(e[0]);
            s.y -= int(e[2]);
            s.width += int(e[0] + e[1]);
            s.height += int(e[2] + e[3]);
        } else if (!outerRect(outer, s.x, s.y, s.width, s.height)) {
            return false;
        }
        if (auto pid = property(w, atoms_["_NET_WM_PID"], XCB_ATOM_CARDINAL, 1);
            pid && pid->format == 32 && xcb_get_property_value_length(pid.get()) == 4)
            s.pid = *static_cast<const uint32_t*>(xcb_get_property_value(pid.get()));
        std::vector<std::string> states;
        if (auto st = property(w, atoms_["_NET_WM_STATE"], XCB_ATOM_ATOM); st && st->format == 32) {
            const auto* a = static_cast<const xcb_atom_t*>(xcb_get_property_value(st.get()));
            for (int i = 0; i < xcb_get_property_value_length(st.get()) / 4; ++i) {
                if (a[i] == atoms_["_NET_WM_STATE_FOCUSED"]) continue;
                std::string name = atomName(a[i]);
                if (name.rfind("_NET_WM_STATE_", 0) == 0) name.erase(0, std::strlen("_NET_WM_STATE_"));
                states.push_back(name);
            }
        }
        std::sort(states.begin(), states.end());
        for (const std::string& n : states) s.states += (s.states.empty() ? "" : ",") + n;
        s.title = text(property(w, atoms_["_NET_WM_NAME"], atoms_["UTF8_STRING"]));
        if (s.title.empty()) s.title = text(property(w, atoms_["WM_NAME"], XCB_ATOM_STRING));
        for (char& ch : s.title)
            if (ch == '\n' || ch == '\r') ch = ' ';
        return true;
    }

    xcb_connection_t* c_;
    xcb_window_t root_;
    std::string class_;
    std::map<std::string, xcb_atom_t> atoms_;
    std::map<xcb_atom_t, std::string> names_;
    std::map<xcb_window_t, Sample> last_;
    std::vector<xcb_window_t> clients_;
};

double monotonicMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s WM_CLASS\n", argv[0]);
        return 2;
    }
    struct sigaction stop {};
    stop.sa_handler = requestStop;
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGINT, &stop, nullptr);
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
    Sampler sampler(c, screens.data->root, argv[1]);
    sampler.sample(true);
    sampler.writeLine("ready");
    double lookedAt = monotonicMs();
    while (!stopRequested && !xcb_connection_has_error(c)) {
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&fd, 1, 20);
        // Events wake the sampler, which then measures anew; the program's
        // windows are looked for anew where a window was made, reparented,
        // mapped or destroyed, and every half second.
        bool lookAgain = monotonicMs() - lookedAt > 500;
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            switch (e->response_type & 0x7f) {
            case XCB_CREATE_NOTIFY:
            case XCB_REPARENT_NOTIFY:
            case XCB_MAP_NOTIFY:
            case XCB_DESTROY_NOTIFY:
                lookAgain = true;
                break;
            default:
                break;
            }
            std::free(e);
        }
        if (xcb_connection_has_error(c)) break;
        if (lookAgain) lookedAt = monotonicMs();
        sampler.sample(lookAgain);
    }
    xcb_disconnect(c);
    return 0;
}
