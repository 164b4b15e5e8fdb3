#pragma once

#include "models/CallLog.h"

#include <QWidget>

namespace halix::ui {

class OrvoRadialGauge;

// The quality figures of one call: the received and sent streams as gauges, the quality
// card and the addresses the call went through.
class CallLogDetail : public QWidget
{
    Q_OBJECT

public:
    explicit CallLogDetail(const models::CallLog& log, QWidget* parent = nullptr);

    // The gauges in order: received loss, jitter and delay, then sent loss and jitter.
    const QList<OrvoRadialGauge*>& gauges() const { return m_gauges; }

    // "<title> (<name><<number>>)": the label of the source and destination fields.
    static QString partyLabel(const QString& titleKey, const std::optional<QString>& name, const QString& number);

private:
    QList<OrvoRadialGauge*> m_gauges;
};

} // namespace halix::ui
