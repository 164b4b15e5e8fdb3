#pragma once

#include "models/dialplan/form/ModuleControl.h"
#include "state/Container.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

class QLayout;

namespace halix::ui {

// The widget of one form control, made once and updated in place as the form is built again.
// Every change the administrator makes is reported by `changed` with the control's id.
class ModuleControlWidget : public QObject
{
    Q_OBJECT

public:
    using Map = QHash<QString, std::shared_ptr<ModuleControlWidget>>;

    ~ModuleControlWidget() override;

    static std::shared_ptr<ModuleControlWidget> create(state::Container& container, const ModuleControl& control,
                                                       QWidget* parent);

    // Makes, keeps or drops the widgets of `controls` (by id; a control whose shape changed
    // gets a new widget), updates the kept ones and reports each new widget to `added`.
    // `order` becomes the controls' ids; returns true when the widgets to lay out differ.
    template <class OnReport>
    static bool reconcile(state::Container& container, const QList<ModuleControl>& controls, QList<QString>& order,
                          Map& widgets, QWidget* parent, OnReport onReport);

    // Puts the widgets of `order` into `layout`, in order, without deleting any.
    static void relayout(QLayout* layout, const QList<QString>& order, const Map& widgets);

    ControlKind kind() const { return m_kind; }
    QWidget* widget() const { return m_widget; }
    // The widget of `id`: this control's or a child's.
    virtual QWidget* find(const QString& id) const;
    // True when `control` can be shown by this widget (same kind, label and fixed options).
    bool fits(const ModuleControl& control) const;
    // Shows `control` (value, entries, visible and enabled flags).
    void update(const ModuleControl& control);

signals:
    void changed(const QString& id, const halix::ControlValue& value);

protected:
    ModuleControlWidget(const ModuleControl& control, QWidget* widget);
    virtual void show(const ModuleControl& control) = 0;
    virtual bool sameShape(const ModuleControl& control) const;

    QString m_id;
    ControlKind m_kind;
    QString m_label;
    bool m_translateLabel;
    QPointer<QWidget> m_widget;
};

template <class OnReport>
bool ModuleControlWidget::reconcile(state::Container& container, const QList<ModuleControl>& controls,
                                    QList<QString>& order, Map& widgets, QWidget* parent, OnReport onReport)
{
    QList<QString> ids;
    Map kept;
    bool changedSet = false;
    for (const ModuleControl& control : controls) {
        if (kept.contains(control.id))
            continue; // one widget per id
        ids.append(control.id);
        auto it = widgets.find(control.id);
        std::shared_ptr<ModuleControlWidget> item;
        if (it != widgets.end() && (*it)->fits(control)) {
            item = *it;
            item->update(control);
        } else {
            item = create(container, control, parent);
            QObject::connect(item.get(), &ModuleControlWidget::changed, parent, onReport);
            item->update(control);
            changedSet = true;
        }
        kept.insert(control.id, item);
    }
    for (auto it = widgets.begin(); it != widgets.end(); ++it)
        if (!kept.contains(it.key()) || kept.value(it.key()) != it.value())
            changedSet = true;
    widgets = std::move(kept);
    const bool reorder = changedSet || ids != order;
    order = std::move(ids);
    return reorder;
}

} // namespace halix::ui
