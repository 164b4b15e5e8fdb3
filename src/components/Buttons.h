#pragma once

#include "components/Kit.h"

#include <QPushButton>
#include <QToolButton>

#include <functional>

namespace halix::ui {

// An icon button under a tooltip, for row actions and field tails. Without a tap action it
// is drawn but does nothing.
class ActionWidget : public QToolButton
{
public:
    ActionWidget(const Icon& icon, const QColor& color, const QString& tooltipKey = {},
                 std::function<void()> onTap = {}, QWidget* parent = nullptr, int iconSize = 24, int padding = 8);

    void setOnTap(std::function<void()> onTap);

protected:
    void changeEvent(QEvent* event) override;

private:
    QString m_tooltipKey;
    std::function<void()> m_onTap;
};

// A raised button with an icon and a label, in one colour. Disabled without a press action.
class LabeledActionButton : public QPushButton
{
public:
    LabeledActionButton(const QString& label, bool translateLabel, const std::optional<Icon>& icon, const QColor& color,
                        std::function<void()> onPressed, QWidget* parent = nullptr);

    void setOnPressed(std::function<void()> onPressed);

protected:
    void changeEvent(QEvent* event) override;

private:
    QString m_label;
    bool m_translate;
    std::function<void()> m_onPressed;
};

// Copies a text to the clipboard and says so.
class ClipboardButton : public QWidget
{
public:
    ClipboardButton(bool labelled, const QString& textToCopy, QWidget* parent = nullptr);

    void setTextToCopy(const QString& textToCopy) { m_text = textToCopy; }
    QAbstractButton* button() const { return m_button; }

private:
    void copy();

    QString m_text;
    QAbstractButton* m_button;
};

} // namespace halix::ui
