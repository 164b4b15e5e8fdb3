#pragma once

#include "models/dialplan/DialplanSelectionRef.h"
#include "models/dialplan/form/ModuleConfig.h"
#include "models/dialplan/form/ModuleFormContext.h"
#include "state/Coalescer.h"
#include "state/Container.h"

#include <QHash>
#include <QSet>
#include <QWidget>

#include <memory>
#include <vector>

class QScrollArea;

namespace halix {
class ModuleFormActionRunner;
}

namespace halix::ui {

class OrvoForm;
class ModuleControlWidget;

// The configuration form of one module, found by name in the dialplan that `ref` holds, shown
// one page at a time in a vertical scroller. Each control keeps its widget while its id stays
// on the page; a rebuild updates widgets in place (a focused field with an unreported edit
// keeps its text) and adds or removes only the controls that appear or go. A change is applied
// to the module as it is in `ref` at that moment, handed to `updateModule`, and toggles the
// dialplan refresh holder. A button that asks first (a confirmation, a time, a file) opens its
// dialog and writes the answer when it comes. A control that appears on the shown page (a row
// just added) is scrolled into sight.
//
// The form follows the module (through `refHolder`, the observable behind `ref`, and the
// document), the refresh holder, the interface language, the PBX parameters and the music
// list, and is rebuilt once per event-loop turn. Pending field reports are delivered before
// another module is shown, before the page changes and when the view closes.
class ModuleConfigView : public QWidget
{
    Q_OBJECT

public:
    ModuleConfigView(state::Container& container, DialplanSelectionRef& ref, state::HolderBase& refHolder,
                     QString moduleName, QWidget* parent = nullptr);
    ~ModuleConfigView() override;

    // Shows another module (its form's first page); pending reports go to the module shown so far.
    void setModuleName(QString moduleName);
    const QString& moduleName() const { return m_moduleName; }

    // The module as last read, or null when the dialplan has no module of that name.
    const ModulePtr& module() const { return m_module; }
    // The form as last built (no page when the module is gone).
    const ModuleConfig& config() const { return m_config; }

    // The page shown; an index out of range shows nothing.
    int currentPage() const { return m_page; }
    void setCurrentPage(int index);
    int pageCount() const { return int(m_config.pages.size()); }
    // The title of a page as shown (translated when its flag says so).
    QString pageTitle(int index) const;

    // The widget of a control of the shown page (a row's child included), or null.
    QWidget* controlWidget(const QString& id) const;

    // Runs a scheduled rebuild now.
    void rebuildNow();
    // Delivers at once the field reports still waiting for their quiet period.
    void flushPendingReports();

signals:
    // After each rebuild: the pages, their titles or the module may differ.
    void formRebuilt();
    void currentPageChanged(int index);

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void showPage();
    // Another module or page starts at its top.
    void scrollToTop();
    // Scrolls the control of `id` into sight once the page is laid out.
    void reveal(const QString& id);
    void report(const QString& id, const ControlValue& value);
    ModuleFormContext context() const;

    state::Container& m_root;
    DialplanSelectionRef& m_ref;
    QString m_moduleName;
    ModulePtr m_module;
    ModuleConfig m_config;
    int m_page = 0;

    QScrollArea* m_scroller;
    OrvoForm* m_form;
    // The widgets of the shown page's top-level controls, in page order.
    QList<QString> m_order;
    QHash<QString, std::shared_ptr<ModuleControlWidget>> m_widgets;
    // The ids of the shown page's controls, rows' children included; a control that appears on
    // the page shown (an added row) is scrolled into sight.
    QSet<QString> m_shownIds;

    std::unique_ptr<ModuleFormActionRunner> m_runner;
    state::Coalescer m_coalescer;
    std::vector<state::Subscription> m_subscriptions;
    bool m_closing = false;
};

} // namespace halix::ui
