#pragma once

#include "constants/SVGIcon.h"
#include "controllers/PageDescriptor.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace halix::state {
class Container;
}

namespace halix::ui {

// What every page operation receives: the state container (`ref`) and the window the page
// shows in (parent of its dialogs).
struct PageContext
{
    state::Container* ref = nullptr;
    QPointer<QWidget> window;
    // The tab a list page's detail panel shows, kept by the page's view: the first when the
    // panel opens, the one chosen while it stays open and shows another record.
    std::shared_ptr<int> detailTab;

    state::Container& container() const { return *ref; }
};

// Any page the current-page holder can show: a cheap, immutable descriptor with a title key
// and an icon that builds its widgets on demand.
class PageInterface : public PageDescriptor, public std::enable_shared_from_this<PageInterface>
{
public:
    SVGIcon svgIcon() const { return iconFromName(icon()).value_or(SVGIcon::home); }

    // The page's widgets, laid out for showing in the window.
    // They follow a language change themselves.
    virtual QWidget* build(const PageContext& context) const = 0;
};

using PageInterfacePtr = std::shared_ptr<const PageInterface>;

} // namespace halix::ui
