/*
 * Lets the user pick an hour and a minute in two number boxes and reports the outcome once per
 * closing. The confirm button stores the time and accepts, the cancel button rejects, and done()
 * turns the result into either `answered` or `dismissed`.
 */
#include "components/OrvoTimePicker.h"

#include "components/Buttons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace halix::ui {

namespace {
// A number box written with two digits (minutes: 05).
class TwoDigitBox : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;

protected:
    QString textFromValue(int value) const override { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }
};

void setUpBox(QSpinBox* box, const char* name, int last)
{
    box->setObjectName(QLatin1String(name));
    box->setRange(0, last);
    box->setFont(appFont(28, true));
    box->setAlignment(Qt::AlignCenter);
    // Stepping up from the last value goes back to 0, and down from 0 to the last. The boxes are
    // independent: minutes going from 59 to 0 leave the hour as it is.
    box->setWrapping(true);
}
} // namespace

OrvoTimePicker::OrvoTimePicker(QTime time, QWidget* parent)
    : OrvoDialog(new QWidget, translate(QStringLiteral("time_picker.title")), Icon::circle_clock, true, parent)
{
    QWidget* inside = content();
    auto* layout = new QVBoxLayout(inside);
    auto* fields = new QHBoxLayout;
    m_hour = new QSpinBox(inside);
    setUpBox(m_hour, "timePickerHour", 23);
    m_minute = new TwoDigitBox(inside);
    setUpBox(m_minute, "timePickerMinute", 59);
    auto* colon = new QLabel(QStringLiteral(":"), inside);
    colon->setFont(appFont(28, true));
    fields->addStretch();
    fields->addWidget(m_hour);
    fields->addWidget(colon);
    fields->addWidget(m_minute);
    fields->addStretch();
    layout->addLayout(fields);

    const AnswerButtons buttons(inside);
    auto* cancel = buttons.cancel;
    auto* validate = buttons.ok;
    m_cancel = cancel;
    m_validate = validate;
    layout->addLayout(buttons.row);

    // An invalid time opens the dialog at 00:00.
    const QTime shown = time.isValid() ? time : QTime(0, 0);
    m_hour->setValue(shown.hour());
    m_minute->setValue(shown.minute());
    connect(validate, &LabeledActionButton::tapped, this, [this] {
        // Stored before accept(), because done() reads it to choose the signal.
        m_answer = this->time();
        accept();
    });
    connect(cancel, &LabeledActionButton::tapped, this, &QDialog::reject);
}

QTime OrvoTimePicker::time() const
{
    return QTime(m_hour->value(), m_minute->value());
}

void OrvoTimePicker::done(int result)
{
    // Clears the answer of an earlier acceptance if the same dialog is opened again and then
    // dismissed.
    if (result != QDialog::Accepted)
        m_answer.reset();
    // Copied before the base call, so slots that run while the dialog closes cannot change which
    // signal follows.
    const std::optional<QTime> answer = m_answer;
    OrvoDialog::done(result);
    if (answer)
        Q_EMIT answered(*answer);
    else
        Q_EMIT dismissed();
}

} // namespace halix::ui
