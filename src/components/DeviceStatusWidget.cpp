/*
 * Shows one device's current status as a coloured icon with a tooltip. Changes in either of two
 * controllers lead to refresh(), which reads the status from the supervision controller by the
 * device's key and repaints if needed. The static functions map a status to its icon, colour and
 * text, and both the widget and the table cells draw on them, so a status looks the same in either
 * place.
 */
#include "components/DeviceStatusWidget.h"

#include "components/AnchoredTooltip.h"
#include "components/IconPainter.h"
#include "constants/DeviceStatusTheme.h"
#include "controllers/site/devices/DevicesRefreshController.h"
#include "controllers/site/devices/DevicesSupervisionController.h"

#include <QPainter>

namespace halix::ui {

using models::DeviceStatus;

DeviceStatusWidget::DeviceStatusWidget(state::Container& container, QString key, QWidget* parent)
    : QWidget(parent), m_root(container), m_key(std::move(key))
{
    setObjectName(QStringLiteral("deviceStatus"));
    setFixedSize(24, 24);
    AnchoredTooltip::attach(this, TooltipSide::Above);
    m_supervision = m_root.get(devicesSupervisionControllerProvider).listen([this] { refresh(); });
    m_refresh = m_root.get(devicesRefreshControllerProvider).listen([this] { refresh(); });
    // Sets the first status and tooltip without waiting for a change.
    refresh();
}

void DeviceStatusWidget::refresh()
{
    const DeviceStatus status = m_root.get(devicesSupervisionControllerProvider).statusOf(m_key);
    // The empty tooltip marks the first call: it must go on even when the device's status equals
    // the member's initial value, or the tooltip would stay unset.
    if (status == m_status && !toolTip().isEmpty())
        return;
    m_status = status;
    setToolTip(getDeviceStatusTranslation(status));
    update();
}

void DeviceStatusWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Rendered for the screen's pixel ratio, so the icon stays sharp on a high-density display.
    const QPixmap icon = iconPixmap(statusIcon(m_status), statusColor(m_status), {24, 24}, devicePixelRatioF());
    painter.drawPixmap(QRect(QPoint((width() - 24) / 2, (height() - 24) / 2), QSize(24, 24)), icon);
}

Icon DeviceStatusWidget::statusIcon(DeviceStatus status)
{
    switch (status) {
    case DeviceStatus::NotInUse:
        return Icon::phone_idle;
    case DeviceStatus::InUse:
        return Icon::customer_support;
    case DeviceStatus::Busy:
        return Icon::busy_computer;
    case DeviceStatus::Invalid:
        return Icon::cross_computer;
    case DeviceStatus::Unavailable:
        return Icon::minus_circle;
    case DeviceStatus::Ringing:
        return Icon::phone_ringing;
    case DeviceStatus::RingingInUse:
        return Icon::mobile_notification;
    case DeviceStatus::OnHold:
        return Icon::circle_clock;
    case DeviceStatus::SoftphoneZZZ:
        return Icon::zzz;
    // Unknown shares the fallback after the switch with any value outside the enumeration. With no
    // default label, compilers can warn when a new status is not handled here.
    case DeviceStatus::Unknown:
        break;
    }
    return Icon::question_computer;
}

QColor DeviceStatusWidget::statusColor(DeviceStatus status)
{
    switch (status) {
    case DeviceStatus::NotInUse:
        return color(kStatusIdleColor);
    // Several statuses share a colour, as in use and ringing do here; the icon tells them apart.
    case DeviceStatus::InUse:
    case DeviceStatus::Ringing:
        return color(kStatusInUseColor);
    case DeviceStatus::Busy:
    case DeviceStatus::RingingInUse:
        return color(kStatusBusyColor);
    case DeviceStatus::Invalid:
    case DeviceStatus::Unavailable:
        return color(kStatusFaultColor);
    case DeviceStatus::OnHold:
        return color(kStatusOnHoldColor);
    case DeviceStatus::SoftphoneZZZ:
        return color(kStatusSleepingColor);
    case DeviceStatus::Unknown:
        break;
    }
    return color(kStatusUnknownColor);
}

QString DeviceStatusWidget::getDeviceStatusTranslation(DeviceStatus status)
{
    // Translated at the time of the call, so the text returned does not follow a later change of
    // language.
    return translate(models::deviceStatusLabelKey(status));
}

TableCell DeviceStatusWidget::statusCell(DeviceStatus status)
{
    // The cell is filled from the status passed in and listens to nothing; a later status needs a
    // new cell.
    TableCell cell;
    cell.icon = statusIcon(status);
    cell.color = statusColor(status);
    cell.tooltip = getDeviceStatusTranslation(status);
    cell.tooltipSide = TooltipSide::Above;
    return cell;
}

} // namespace halix::ui
