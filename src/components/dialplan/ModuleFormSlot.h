#pragma once

#include "models/dialplan/DialplanSelectionRef.h"
#include "models/dialplan/form/ModuleConfig.h"
#include "state/Container.h"

#include <QWidget>

class QVBoxLayout;

namespace halix::ui {

// The form page of a module view: the one place where a module's form becomes widgets. It
// shows the controls of one page of the module's form as read-only lines, rebuilt only when
// the module or the page changes.
class ModuleFormSlot : public QWidget
{
public:
    ModuleFormSlot(state::Container& container, DialplanSelectionRef& ref, QWidget* parent = nullptr);

    // Shows page `page` of the module's form; an index out of range shows nothing.
    void show(const ModulePtr& module, int page);

    const ModuleConfig& config() const { return m_config; }
    int pageCount() const { return int(m_config.pages.size()); }
    // The title of a page as shown (translated when its flag says so).
    QString pageTitle(int index) const;
    int shownPage() const { return m_page; }
    int builds() const { return m_builds; }

private:
    void build();

    state::Container& m_container;
    DialplanSelectionRef& m_ref;
    ModulePtr m_module;
    ModuleConfig m_config;
    int m_page = -1;
    int m_builds = 0;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_layout;
};

} // namespace halix::ui
