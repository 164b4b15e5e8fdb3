/*
 * Buttons that are enabled only while something listens to them. Both button classes forward Qt's
 * click to their own tapped signal, start disabled, and watch connections to that signal to switch
 * themselves on and off. Texts given as translation keys are kept and looked up again when the
 * language changes. The clipboard button wraps one of the two, and its own connection is what
 * enables it.
 */
#include "components/Buttons.h"

#include "components/AnchoredTooltip.h"
#include "components/ElidedLabel.h"
#include "components/IconPainter.h"
#include "utils/NotificationUtils.h"

#include <QClipboard>
#include <QEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMetaMethod>

namespace halix::ui {

namespace {
QString rgba(const QColor& c)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// The icon in `color`, and in grey while the button is disabled.
QIcon greyWhenDisabled(const Icon& icon, const QColor& color, QSize size)
{
    // The pixmaps are drawn once, at the application's pixel ratio of that moment, or at 1 when
    // there is no application.
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    const QPixmap pixmap = iconPixmap(icon, color, size, dpr);
    QIcon result;
    result.addPixmap(pixmap, QIcon::Normal);
    result.addPixmap(pixmap, QIcon::Active);
    // Without a pixmap of its own for this mode, Qt would derive the disabled look from the
    // coloured one.
    result.addPixmap(iconPixmap(icon, ui::color(colors::translucentMidGrey), size, dpr), QIcon::Disabled);
    return result;
}
// Enables a button while something listens to its tap.
void followListeners(QAbstractButton* button, const QMetaMethod& tapped, const QMetaMethod& changed, bool connected)
{
    // Qt reports connections to every signal of the button, clicked included; the others must not
    // enable it.
    if (changed == tapped)
        button->setEnabled(connected);
}
} // namespace

ActionWidget::ActionWidget(const Icon& icon, const QColor& color, const QString& tooltipKey, QWidget* parent,
                           int iconSize, int padding)
    : QToolButton(parent), m_tooltipKey(tooltipKey)
{
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setIcon(greyWhenDisabled(icon, color, QSize(iconSize, iconSize)));
    setIconSize(QSize(iconSize, iconSize));
    // An icon of 24 with a padding of 4 gives a 32px square, and the radius below, half of that,
    // makes the hover background a circle.
    setFixedSize(iconSize + 2 * padding, iconSize + 2 * padding);
    setToolTip(tooltipKey.isEmpty() ? QString() : translate(tooltipKey));
    // The filter reads the tooltip when it is about to show, so a later retranslation needs no new
    // attachment.
    AnchoredTooltip::attach(this, TooltipSide::Above);
    QColor hover = color;
    hover.setAlpha(25);
    setStyleSheet(
        QStringLiteral("QToolButton { border: none; border-radius: %1px; padding: 0; background: transparent; }"
                       "QToolButton:hover:enabled { background: %2; }")
            .arg((iconSize + 2 * padding) / 2)
            .arg(rgba(hover)));
    // This connects clicked, not tapped, so it does not count as a listener and the button starts
    // disabled.
    connect(this, &QToolButton::clicked, this, &ActionWidget::tapped);
    setEnabled(false);
}

void ActionWidget::connectNotify(const QMetaMethod& signal)
{
    followListeners(this, QMetaMethod::fromSignal(&ActionWidget::tapped), signal, true);
}

void ActionWidget::disconnectNotify(const QMetaMethod& signal)
{
    // Qt may hold its connection lock here: look at the listeners once it is released.
    if (signal != QMetaMethod::fromSignal(&ActionWidget::tapped))
        return;
    // The state is asked for, not assumed, because one of several listeners may have left: with
    // two, dropping one keeps the button enabled. Having the button as context discards the call
    // if it is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { setEnabled(isSignalConnected(QMetaMethod::fromSignal(&ActionWidget::tapped))); },
        Qt::QueuedConnection);
}

void ActionWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        setToolTip(m_tooltipKey.isEmpty() ? QString() : translate(m_tooltipKey));
    // The base class must see each change, such as the enabled state and the font, to update
    // itself.
    QToolButton::changeEvent(event);
}

LabeledActionButton::LabeledActionButton(const QString& label, bool translateLabel, const std::optional<Icon>& icon,
                                         const QColor& color, QWidget* parent)
    : QPushButton(parent), m_label(label), m_translate(translateLabel)
{
    // Set before the text, since cutting the label measures it with this font.
    setFont(appFont(16, true));
    if (translateLabel) {
        setText(translate(label));
    } else {
        // A label given as it is may be a record's: cut with "…" past a field's width.
        setText(shownText(label, QFontMetricsF(font()), kFieldWidth));
        if (text() != label)
            setToolTip(tooltipText(label));
    }
    setCursor(Qt::PointingHandCursor);
    if (icon) {
        setIcon(greyWhenDisabled(*icon, color, QSize(16, 16)));
        setIconSize(QSize(16, 16));
    }
    // The same colour at rising opacity: 10 of 255 at rest, about 4 percent, and 25 under the
    // pointer or pressed, about 10 percent.
    QColor tint = color;
    tint.setAlpha(10);
    QColor tintHover = color;
    tintHover.setAlpha(25);
    setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: none; border-radius: 10px;"
                                 " padding: 10px 20px; }"
                                 "QPushButton:hover:enabled { background: %3; }"
                                 "QPushButton:pressed { background: %3; }"
                                 "QPushButton:disabled { color: %4; }")
                      .arg(rgba(color), rgba(tint), rgba(tintHover), rgba(ui::color(colors::translucentMidGrey))));
    connect(this, &QPushButton::clicked, this, &LabeledActionButton::tapped);
    setEnabled(false);
}

void LabeledActionButton::connectNotify(const QMetaMethod& signal)
{
    followListeners(this, QMetaMethod::fromSignal(&LabeledActionButton::tapped), signal, true);
}

void LabeledActionButton::disconnectNotify(const QMetaMethod& signal)
{
    // Qt may hold its connection lock here: look at the listeners once it is released.
    if (signal != QMetaMethod::fromSignal(&LabeledActionButton::tapped))
        return;
    QMetaObject::invokeMethod(
        this, [this] { setEnabled(isSignalConnected(QMetaMethod::fromSignal(&LabeledActionButton::tapped))); },
        Qt::QueuedConnection);
}

void LabeledActionButton::changeEvent(QEvent* event)
{
    // A label given as it is must be left alone here: it is no key, and setting it again would
    // also undo the cut.
    if (event->type() == QEvent::LanguageChange && m_translate)
        setText(translate(m_label));
    QPushButton::changeEvent(event);
}

// The two forms differ only in their inner button; both lead to the same copy.
ClipboardButton::ClipboardButton(state::Container& container, bool labelled, const QString& textToCopy, QWidget* parent)
    : QWidget(parent), m_container(&container), m_text(textToCopy)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (labelled) {
        auto* button = new LabeledActionButton(QStringLiteral("shared.copy"), true, Icon(SVGIcon::copy),
                                               color(colors::primary), this);
        // Connecting to tapped also enables the inner button, which would otherwise stay disabled.
        connect(button, &LabeledActionButton::tapped, this, &ClipboardButton::copy);
        m_button = button;
    } else {
        auto* button =
            new ActionWidget(SVGIcon::copy, color(colors::primary), QStringLiteral("shared.copy"), this, 24, 4);
        connect(button, &ActionWidget::tapped, this, &ClipboardButton::copy);
        m_button = button;
    }
    layout->addWidget(m_button);
    // Keeps the wrapper at the inner button's size, so a surrounding layout does not stretch it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The text goes to the clipboard in any case; only the notification depends on the container.
void ClipboardButton::copy()
{
    QGuiApplication::clipboard()->setText(m_text);
    if (m_container)
        NotificationUtils::displaySuccess(*m_container, QStringLiteral("notifications.success.clipboard"));
}

} // namespace halix::ui
