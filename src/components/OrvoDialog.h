#pragma once

#include "components/Kit.h"
#include "i18n/Message.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>

class QHBoxLayout;
class QVBoxLayout;

namespace halix::ui {

class ElidedLabel;
class IconLabel;
class LabeledActionButton;

// The kit's Cancel (grey) and OK (blue, with a check mark) at the right of a row, for a dialog
// that answers a choice; OK is the default button. The owner connects their `tapped`.
struct AnswerButtons
{
    explicit AnswerButtons(QWidget* parent);

    QHBoxLayout* row;
    LabeledActionButton* cancel;
    LabeledActionButton* ok;
};

// The light-grey cross that closes a dialog.
class CloseButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit CloseButton(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {32, 32}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Frameless dialog with its own rounded shape; subclasses lay out the inside. While it is
// shown, it casts the shadow of the theme's raised surfaces on the window behind it (its
// parent's), where that window shows around it.
class RoundedDialog : public QDialog
{
    Q_OBJECT

public:
    explicit RoundedDialog(int radius, QWidget* parent = nullptr);
    ~RoundedDialog() override;

    // With `closes` set before it is shown, a click beside the dialog closes it as its close
    // button does (rejected) and goes no further; else only the dialog's own buttons close it.
    void setClosesOnClickBeside(bool closes);
    bool closesOnClickBeside() const { return windowType() == Qt::Popup; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    int m_radius;

private:
    void applyMask();
    void placeShadow();

    QPointer<QWidget> m_shadow;
};

// A dialog with a title bar (icon, title, close button) above its content. The title is
// shown as given (usually already translated), on one line cut with "…".
class OrvoDialog : public RoundedDialog
{
    Q_OBJECT

public:
    OrvoDialog(QWidget* content, const QString& title, const Icon& icon, bool rounded = true,
               QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QWidget* content() const { return m_content; }
    QAbstractButton* closeButton() const { return m_close; }

private:
    QWidget* m_content;
    ElidedLabel* m_title;
    QAbstractButton* m_close;
};

// A short question with action buttons under a coloured title bar.
class ConfirmationDialog : public RoundedDialog
{
    Q_OBJECT

public:
    // Around the actions, and between two actions side by side.
    static constexpr int kActionPadding = 16;

    ConfirmationDialog(QWidget* icon, const QString& title, QWidget* message, const QList<QWidget*>& actions,
                       const QColor& color = ui::color(colors::primary), QWidget* parent = nullptr);

    // The message as plain text of size 16: its words whole, the records it names bounded.
    static ConfirmationDialog* Text(const QList<QWidget*>& actions, QWidget* icon, const Message& message,
                                    const QString& title, const QColor& color = ui::color(colors::primary),
                                    QWidget* parent = nullptr);

    QColor barColor() const { return m_color; }
    QAbstractButton* closeButton() const { return m_close; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    QWidget* m_bar;
    QAbstractButton* m_close;
};

} // namespace halix::ui
