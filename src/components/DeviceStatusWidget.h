#pragma once

#include "components/TableCell.h"
#include "models/Device.h"
#include "state/Subscription.h"

#include <QWidget>

namespace halix::state {
class Container;
}

namespace halix::ui {

// The live status chip of a phone, keyed by its SIP account in upper case. While shown it
// keeps the supervision connection open and redraws when an event arrives.
class DeviceStatusWidget : public QWidget
{
public:
    DeviceStatusWidget(state::Container& container, QString key, QWidget* parent = nullptr);

    const QString& key() const { return m_key; }
    models::DeviceStatus status() const { return m_status; }
    QSize sizeHint() const override { return {24, 24}; }

    // The look of a state: its icon, colour and translated text as a painted table cell.
    static TableCell statusCell(models::DeviceStatus status);
    static Icon statusIcon(models::DeviceStatus status);
    static QColor statusColor(models::DeviceStatus status);
    // The translated text of a state.
    static QString getDeviceStatusTranslation(models::DeviceStatus status);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    state::Container& m_root;
    QString m_key;
    models::DeviceStatus m_status = models::DeviceStatus::Unknown;
    state::Subscription m_supervision;
    state::Subscription m_refresh;
};

} // namespace halix::ui
