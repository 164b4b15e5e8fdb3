#pragma once

// The hint bar at the top centre of the editor: what the editor waits for (the target of a
// link, or the place of a new module) with a cancel button; for a new module, a second panel
// offers it as a draggable tile.

#include "controllers/selection/site/DialplansSelectionController.h"
#include "controllers/site/DialplanEditorController.h"

#include <QRegion>
#include <QWidget>

#include <optional>

class QLabel;
class QHBoxLayout;

namespace halix::ui {

class DialplanEditorHelperUI : public QWidget
{
    Q_OBJECT
public:
    explicit DialplanEditorHelperUI(state::Container& container, QWidget* parent = nullptr);

    // What is shown, for tests: "" when hidden, else "bound" or "new".
    QString shownKind() const { return m_kind; }
    QString firstLine() const;
    QString secondLine() const;
    // The badge shown beside the module's icon, if any.
    const std::optional<OutputIndicator>& badge() const { return m_badge; }
    QWidget* cancelButton() const { return m_cancel; }
    QWidget* dragTile() const { return m_dragTile; }

    // Sizes the overlay to its text within its parent's width (lines wrap when they do not fit)
    // and centres it at the top.
    void place();
    // Where the overlay draws and takes input (its bar, and the panel of a new module), in its
    // own coordinates; the rest of its rectangle leaves the pointer to what lies below.
    QRegion shownRegion() const;
    // The height from the editor's top that the overlay takes at most, with whole lines.
    int tallestHeight() const;

Q_SIGNALS:
    void cancelled();
    void dragToggled(bool dragging, halix::ModulePtr module);
    // What `shownRegion` covers in the parent changed: the overlay came, went, moved or changed
    // its form.
    void shownRegionChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr int kTopMargin = 8;
    static constexpr int kSideMargin = 16;

    void rebuild();
    void updateMask();

    DialplanEditorController& m_editor;
    DialplansSelectionController& m_selection;
    state::Subscription m_subscription;
    QString m_kind;
    QRegion m_shownInParent;
    std::optional<OutputIndicator> m_badge;
    ModulePtr m_module;
    QWidget* m_bar = nullptr;
    QHBoxLayout* m_iconRow = nullptr;
    QWidget* m_icon = nullptr;
    QWidget* m_badgeView = nullptr;
    QLabel* m_first = nullptr;
    QLabel* m_second = nullptr;
    QWidget* m_cancel = nullptr;
    QWidget* m_panel = nullptr;
    QWidget* m_dragTile = nullptr;
    friend class HelperDragTile;
};

} // namespace halix::ui
