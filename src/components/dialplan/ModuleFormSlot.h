#pragma once

#include "models/dialplan/DialplanSelectionRef.h"
#include "models/dialplan/form/ModuleConfig.h"
#include "state/Container.h"

#include <QWidget>

namespace halix::ui {

class ModuleConfigView;

// The form page of a module view: the module's configuration form, one page at a time, with
// its widgets kept while the module stays. The module view decides the module and the page.
class ModuleFormSlot : public QWidget
{
public:
    ModuleFormSlot(state::Container& container, DialplanSelectionRef& ref, QWidget* parent = nullptr);

    // Shows page `page` of the module's form; no module or a page out of range shows nothing.
    void show(const ModulePtr& module, int page);

    const ModuleConfig& config() const;
    int pageCount() const;
    // The title of a page as shown (translated when its flag says so).
    QString pageTitle(int index) const;
    int shownPage() const;
    ModuleConfigView* view() const { return m_view; }

private:
    ModuleConfigView* m_view;
};

} // namespace halix::ui
