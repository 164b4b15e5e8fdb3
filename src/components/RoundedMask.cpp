/*
 * Cuts a window to a shape on X11 when no compositing manager runs, and takes the mask away
 * otherwise. The check is made afresh on each apply(), so a compositor that started or stopped
 * counts from the next call.
 */
#include "components/RoundedMask.h"

#include <QGuiApplication>
#include <QRegion>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>

namespace halix::ui {

namespace {

// The X screen number of the display Qt opened ("host:0.1" is screen 1).
int x11ScreenNumber()
{
    const QString display = qEnvironmentVariable("DISPLAY");
    const qsizetype colon = display.lastIndexOf(QLatin1Char(':'));
    // Searching after the last colon skips dots in the host name: "my.host:0.1" gives 1, and ":0"
    // has no screen part and gives 0.
    const qsizetype dot = display.indexOf(QLatin1Char('.'), colon + 1);
    if (colon < 0 || dot < 0)
        return 0;
    bool ok = false;
    const int screen = display.mid(dot + 1).toInt(&ok);
    return ok ? screen : 0;
}

// A compositing manager owns the selection _NET_WM_CM_S<screen> while it runs.
bool x11CompositorRuns()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    // Without a connection to ask, a compositor is assumed, so no mask is set.
    if (!connection)
        return true;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(x11ScreenNumber());
    // The 1 asks only for an existing atom; if the name was never interned, nobody can own the
    // selection.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, name.size(), name.constData()), nullptr);
    if (!atom)
        return false;
    const xcb_atom_t selection = atom->atom;
    std::free(atom);
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = owner && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return owned;
}

} // namespace

bool RoundedMask::needed()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") && !x11CompositorRuns();
}

void RoundedMask::apply(QWidget& window, const QPainterPath& shape)
{
    if (!needed()) {
        if (!window.mask().isEmpty())
            window.clearMask();
        return;
    }
    window.setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

void RoundedMask::apply(QWidget& window, int radius)
{
    QPainterPath shape;
    // The shape comes from the window's present size, so it has to be applied again after a
    // resize.
    shape.addRoundedRect(QRectF(window.rect()), radius, radius);
    apply(window, shape);
}

} // namespace halix::ui
