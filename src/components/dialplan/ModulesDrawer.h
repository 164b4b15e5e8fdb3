#pragma once

#include "models/dialplan/DialplanModule.h"
#include "state/Container.h"
#include "utils/dialplan/editor/ModuleCategory.h"

#include <QWidget>

class QDrag;
class QVBoxLayout;

namespace halix {
class DialplanEditorController;
class DialplansSelectionController;
class OptionsController;
} // namespace halix

namespace halix::ui {

class ModulesDrawerLine;
class OrvoTextField;

// The modules drawer of the editor: the template modules of five categories under a search
// field. A line is dragged onto the grid or tapped (placement mode, or created at once below
// an output waiting for its target).
class ModulesDrawer : public QWidget
{
    Q_OBJECT
public:
    explicit ModulesDrawer(state::Container& ref, QWidget* parent = nullptr);

    // The categories for the site's options.
    QList<ModuleCategory> categories() const;

    void setFilter(const QString& filter);
    const QString& filter() const { return m_filter; }
    OrvoTextField* searchField() const { return m_search; }
    // The lines shown, titles included, in order.
    QList<ModulesDrawerLine*> lines() const { return m_lines; }

    // A tap on a template line.
    void tapTemplate(const ModulePtr& templ);
    // The drag of a template from its square, `grab` being the pointer inside the square.
    // Runs the drag to its end.
    void dragTemplate(ModulesDrawerLine* line, QPoint grab);
    // The pieces of a drag, for tests: its start (named copy pending, dragging shown), the
    // drag object, and its end (both undone whatever the outcome).
    ModulePtr startTemplateDrag(const ModulePtr& templ);
    QDrag* makeDrag(QObject* source, const ModulePtr& named, QPoint grab) const;
    void endTemplateDrag();

Q_SIGNALS:
    void dragToggled(bool dragging, halix::ModulePtr module);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();

    state::Container& m_ref;
    DialplanEditorController& m_editor;
    DialplansSelectionController& m_selection;
    OptionsController& m_options;
    state::Subscription m_optionsSubscription;
    QString m_filter;
    OrvoTextField* m_search;
    QWidget* m_list;
    QVBoxLayout* m_listLayout;
    QList<ModulesDrawerLine*> m_lines;
};

} // namespace halix::ui
