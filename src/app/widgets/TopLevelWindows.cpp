/*
 * Lists the desktop's top-level windows as pairs of title and class name, using the XCB connection
 * that Qt uses on X11; a build without XCB gets an empty list. The window ids come from
 * _NET_CLIENT_LIST on the root window, or from the root's children when that list is empty. For
 * each id, the title and WM_CLASS are read as window properties. Every XCB reply is freed through
 * XcbReply with std::free.
 */
#include "app/widgets/TopLevelWindows.h"

#include <QGuiApplication>

#ifdef VERSALUM_HAVE_XCB
#include <QByteArray>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using XcbReply = std::unique_ptr<T, FreeDeleter>;

// only_if_exists is 1, so no new atom is created. An unknown name or a failed request gives
// XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    const XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(qstrlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A property's bytes; empty when the window has none (or has gone meanwhile).
QByteArray property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    if (name == XCB_ATOM_NONE)
        return {};
    const XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, 4096), nullptr));
    if (!reply || reply->format == 0)
        return {};
    return QByteArray(
        static_cast<const char*>(xcb_get_property_value(reply.get())), xcb_get_property_value_length(reply.get()));
}

} // namespace

std::vector<std::pair<QString, QString>> topLevelWindows()
{
    std::vector<std::pair<QString, QString>> windows;
    // qGuiApp is null before the application exists, and the X11 interface is null on other
    // platforms; either case gives an empty list.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return windows;
    // Only the first screen's root window is searched.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return windows;
    const xcb_atom_t clientList = atom(c, "_NET_CLIENT_LIST");
    const xcb_atom_t netName = atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");

    std::vector<xcb_window_t> ids;
    const QByteArray list = property(c, screen->root, clientList, XCB_ATOM_WINDOW);
    // Each id is 4 bytes, and a trailing partial id is skipped: 10 bytes give 2 ids.
    for (qsizetype i = 0; i + qsizetype(sizeof(xcb_window_t)) <= list.size(); i += sizeof(xcb_window_t))
        ids.push_back(*reinterpret_cast<const xcb_window_t*>(list.constData() + i));
    if (ids.empty()) {
        // Without a window manager there is no client list: the root's children are the top-level windows.
        const XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, screen->root), nullptr));
        if (tree) {
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            ids.assign(children, children + xcb_query_tree_children_length(tree.get()));
        }
    }
    for (xcb_window_t id : ids) {
        // The UTF-8 _NET_WM_NAME is tried first, then the Latin-1 WM_NAME.
        QString title = QString::fromUtf8(property(c, id, netName, utf8));
        if (title.isEmpty())
            title = QString::fromLatin1(property(c, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING));
        // WM_CLASS holds the instance and the class, each ending in a zero byte.
        const QList<QByteArray> classNames = property(c, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING).split('\0');
        // Only the second part, the class, is kept: the bytes a, zero, B, zero split into a, B and
        // an empty tail, which gives B.
        const QString className = classNames.size() > 1 ? QString::fromLatin1(classNames[1]) : QString();
        // Windows with neither a title nor a class are left out.
        if (!title.isEmpty() || !className.isEmpty())
            windows.emplace_back(title, className);
    }
    return windows;
}

#else

std::vector<std::pair<QString, QString>> topLevelWindows()
{
    return {};
}

#endif
