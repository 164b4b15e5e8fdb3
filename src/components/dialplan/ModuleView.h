#pragma once

#include "models/dialplan/DialplanSelectionRef.h"
#include "models/dialplan/io/ModuleInput.h"
#include "models/dialplan/io/ModuleOutput.h"
#include "state/Container.h"
#include "utils/dialplan/editor/DialplanEditorState.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QScrollArea;

namespace halix {
struct DialplanEditorChange;
class DialplanEditorController;
class DialplanRefreshController;
class DialplansController;
class ModuleOutput;
} // namespace halix

namespace halix::ui {

class ActionMenu;
class ElidedLabel;
class ModuleFormSlot;
class ModuleInputView;
class ModuleOutputView;
class PageArrowButton;

// One module as a tablet: the modules leading into it above, its header and form in the
// middle, its outputs below. The module is found by name; form edits go through the ref the
// view is given. In favourite mode the module is read from the named dialplan of the list,
// and there is no input row and no output area. Widgets are kept and updated in place.
class ModuleView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 704;
    static constexpr int kWidth = 384;
    static constexpr int kUpperLip = 14;
    static constexpr int kLowerLip = 16;

    ModuleView(state::Container& container, DialplanSelectionRef& ref, QString moduleName, bool favouriteMode = false,
               std::optional<QString> dialplanName = std::nullopt, QWidget* parent = nullptr);

    void setModuleName(QString moduleName);
    const QString& moduleName() const { return m_moduleName; }
    // The module as last read, or null when it is gone.
    const ModulePtr& module() const { return m_module; }

    // What the header shows, for tests.
    QString titleText() const;
    QString pageLineText() const; // empty when hidden
    PageArrowButton* previousButton() const { return m_previous; }
    PageArrowButton* nextButton() const { return m_next; }
    bool headerShown() const;
    ModuleFormSlot* form() const { return m_form; }
    QList<ModuleInputView*> inputViews() const { return m_inputs; }
    QList<ModuleOutputView*> outputViews() const { return m_outputs; }
    // Whether the outputs stand in the scrolling row (three or more).
    bool outputsScroll() const;
    QScrollArea* outputScroller() const { return m_scroller; }

    // The output menu of a linked output: display, change link, delete link.
    ActionMenu* openModuleStarMenu(const ModuleOutput& output, const ModulePtr& target);

    void refresh();

private:
    ModulePtr lookUp() const;
    std::shared_ptr<const ModuleDetailDES> detail() const;
    void apply(const DialplanEditorChange& change);
    void rebuildInputs();
    void rebuildOutputs();
    void layoutParts();
    void outputTapped(const ModuleOutput& output);
    void outputMenu(const ModuleOutputView* view);
    void turnPage(int delta);

    state::Container& m_container;
    DialplanSelectionRef& m_ref;
    DialplanEditorController& m_editor;
    DialplanRefreshController& m_refresh;
    DialplansController& m_dialplans;
    QString m_moduleName;
    bool m_favouriteMode;
    std::optional<QString> m_dialplanName;
    ModulePtr m_module;
    std::vector<state::Subscription> m_subscriptions;

    QWidget* m_inputRow;
    QHBoxLayout* m_inputLayout;
    QWidget* m_body;
    QWidget* m_upperLip;
    QWidget* m_lowerLip;
    QWidget* m_header;
    QLabel* m_icon;
    QLabel* m_title;
    ElidedLabel* m_pageLine;
    PageArrowButton* m_previous;
    PageArrowButton* m_next;
    ModuleFormSlot* m_form;
    QWidget* m_outputArea;
    QScrollArea* m_scroller = nullptr;
    QList<ModuleInputView*> m_inputs;
    QList<ModuleOutputView*> m_outputs;
    // What the input and output views show, to tell whether they need building again.
    QList<ModuleInput> m_shownInputs;
    QList<ModuleOutput> m_shownOutputs;
};

} // namespace halix::ui
