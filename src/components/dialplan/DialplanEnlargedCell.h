#pragma once

// The open path panel's cell drawn three times larger; a link is picked by a click (kept) or
// by hovering (dropped when the pointer leaves it).

#include "controllers/selection/site/DialplansSelectionController.h"
#include "controllers/site/DialplanEditorController.h"

#include <QWidget>

namespace halix::ui {

class DialplanEnlargedCell : public QWidget
{
    Q_OBJECT

public:
    static constexpr double kMultiplier = 3;

    explicit DialplanEnlargedCell(state::Container& container, QWidget* parent = nullptr);

    // The link under a point of the widget, or none.
    std::optional<DialplanLink> linkAt(QPointF point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void apply(const DialplanEditorChange& change);

    DialplanEditorController& m_editor;
    DialplansSelectionController& m_selection;
    state::Subscription m_subscription;
    QString m_hoveredPath; // path key of the link under the pointer
};

} // namespace halix::ui
