#pragma once

#include "components/OrvoDialog.h"

#include <QTime>

#include <optional>

class QSpinBox;
class QPushButton;

namespace halix::ui {

// A dialog opened on a time of day: an hour (0 to 23) and a minute (0 to 59), validated or
// dismissed. `answered` gives the chosen time; closing it any other way is `dismissed`.
class OrvoTimePicker : public OrvoDialog
{
    Q_OBJECT

public:
    explicit OrvoTimePicker(QTime time, QWidget* parent = nullptr);

    QTime time() const;
    // The chosen time once validated; none before and when dismissed.
    const std::optional<QTime>& answer() const { return m_answer; }

    QSpinBox* hourBox() const { return m_hour; }
    QSpinBox* minuteBox() const { return m_minute; }
    QPushButton* validateButton() const { return m_validate; }
    QPushButton* cancelButton() const { return m_cancel; }

    void done(int result) override;

Q_SIGNALS:
    void answered(QTime time);
    void dismissed();

private:
    QSpinBox* m_hour;
    QSpinBox* m_minute;
    QPushButton* m_validate;
    QPushButton* m_cancel;
    std::optional<QTime> m_answer;
};

} // namespace halix::ui
