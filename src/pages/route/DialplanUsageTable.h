#pragma once

#include "models/dialplan/DialplanUsage.h"

#include <QFrame>

class QVBoxLayout;

namespace halix::ui {

// Where a dialplan is used: a page button and a label per row, or one "no data" row.
class DialplanUsageTable : public QFrame
{
    Q_OBJECT
public:
    explicit DialplanUsageTable(QWidget* parent = nullptr);

    // Rebuilds the rows only when the usages changed.
    void setUsages(const QList<DialplanUsage>& usages);
    const QList<DialplanUsage>& usages() const { return m_usages; }
    // The row widgets, for tests: each holds a button and a label, or the "no data" label.
    QList<QWidget*> rows() const { return m_rows; }

Q_SIGNALS:
    void pageRequested(const QString& pageTitle);

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();

    QVBoxLayout* m_body;
    QList<DialplanUsage> m_usages;
    QList<QWidget*> m_rows;
    bool m_built = false;
};

} // namespace halix::ui
