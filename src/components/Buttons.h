#pragma once

#include "components/Kit.h"
#include "state/Container.h"

#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace halix::ui {

// An icon button under a tooltip, for row actions and field tails. It emits `tapped` when
// clicked, and is enabled only while `tapped` is connected: without an action it is drawn but
// does nothing.
class ActionWidget : public QToolButton
{
    Q_OBJECT

public:
    ActionWidget(const Icon& icon, const QColor& color, const QString& tooltipKey = {}, QWidget* parent = nullptr,
                 int iconSize = 24, int padding = 8);

Q_SIGNALS:
    void tapped();

protected:
    void changeEvent(QEvent* event) override;
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private:
    QString m_tooltipKey;
};

// A raised button with an icon and a label, in one colour. It emits `tapped` when clicked
// (Qt's own `pressed` fires on mouse-down) and is disabled while `tapped` is not connected. A
// label not translated is cut with "…" past a field's width, whole in the tooltip.
class LabeledActionButton : public QPushButton
{
    Q_OBJECT

public:
    LabeledActionButton(const QString& label, bool translateLabel, const std::optional<Icon>& icon, const QColor& color,
                        QWidget* parent = nullptr);

Q_SIGNALS:
    void tapped();

protected:
    void changeEvent(QEvent* event) override;
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private:
    QString m_label;
    bool m_translate;
};

// Copies a text to the clipboard and says so.
class ClipboardButton : public QWidget
{
    Q_OBJECT

public:
    // The copy is confirmed by a notification through `container`.
    ClipboardButton(state::Container& container, bool labelled, const QString& textToCopy, QWidget* parent = nullptr);

    void setTextToCopy(const QString& textToCopy) { m_text = textToCopy; }
    QAbstractButton* button() const { return m_button; }

private:
    void copy();

    QPointer<state::Container> m_container;
    QString m_text;
    QAbstractButton* m_button;
};

} // namespace halix::ui
