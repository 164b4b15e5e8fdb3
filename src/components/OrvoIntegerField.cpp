/*
 * Filters the text of a number field and builds its helper line from the bounds. A value set by
 * the owner goes through setValue to the base's showValue, and aboutToShow tells the filter
 * whether that text starts with a minus. The filter only cleans characters; the bounds themselves
 * are left to the validators in the options.
 */
#include "components/OrvoIntegerField.h"

#include <QLineEdit>
#include <QValidator>

namespace halix::ui {

// Drops every character but the digits from what is typed or pasted. A leading minus is kept
// when the field takes negative values, or while the owner's negative value keeps it in front.
class OrvoIntegerField::DigitFilter : public QValidator
{
public:
    DigitFilter(bool negativeAllowed, QObject* parent) : QValidator(parent), m_negativeAllowed(negativeAllowed) {}

    // Edits the text in place and reports Acceptable, so bad characters vanish instead of blocking
    // the whole input. Pasting "1a2" with the cursor at 3 gives "12" with the cursor at 2, as each
    // character dropped before the cursor moves it back by one. Empty text passes too.
    State validate(QString& input, int& pos) const override
    {
        QString kept;
        kept.reserve(input.size());
        int newPos = pos;
        for (qsizetype i = 0; i < input.size(); ++i) {
            const QChar c = input[i];
            // The minus must be the first character of the raw input: "a-5" becomes "5" even where
            // negatives are allowed.
            const bool keep = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                              (i == 0 && c == QLatin1Char('-') && (m_signAllowed || m_negativeAllowed));
            if (keep)
                kept.append(c);
            else if (i < pos)
                --newPos;
        }
        input = kept;
        pos = std::max(0, newPos);
        // Once the user deletes the owner's minus, a field without negative values will not take
        // it back.
        m_signAllowed = input.startsWith(QLatin1Char('-'));
        return Acceptable;
    }

    void allowSign(bool allowed) { m_signAllowed = allowed; }

private:
    const bool m_negativeAllowed;
    mutable bool m_signAllowed = false;
};

OrvoIntegerField::OrvoIntegerField(std::optional<qint64> value, const QString& labelKey, const Options& o,
                                   QWidget* parent)
    : OrvoFieldBase(Setup{OrvoTextFieldOptions{.label = labelKey,
                                               .enabled = o.enabled,
                                               .readOnly = o.readOnly,
                                               .mandatory = o.mandatory,
                                               .validators = o.validators},
                          true},
                    parent),
      m_filter(new DigitFilter(o.minValue && *o.minValue < 0, this)),
      m_min(o.minValue),
      m_max(o.maxValue),
      m_withHelper(o.withHelper),
      m_withUnlimited(o.withUnlimited)
{
    // The filter goes in before the first value, and setValue runs in the body because aboutToShow
    // needs m_filter to exist.
    m_line->setValidator(m_filter);
    setValue(value);
}

OrvoIntegerField* OrvoIntegerField::Standard(std::optional<qint64> value, const QString& labelKey, Options options,
                                             QWidget* parent)
{
    // The options are a copy, so these overrides do not reach the caller.
    options.readOnly = false;
    options.withHelper = true;
    // Validators given by the caller replace the bounds rule rather than add to it, though the
    // helper text still shows the bounds.
    if (options.validators.isEmpty())
        options.validators = {integerValidator(options.minValue, options.maxValue)};
    return new OrvoIntegerField(value, labelKey, options, parent);
}

void OrvoIntegerField::setValue(std::optional<qint64> value)
{
    showValue(value ? QString::number(*value) : QString(), std::nullopt);
}

void OrvoIntegerField::aboutToShow(const QString& value)
{
    // Without this, validate would strip the minus from a negative value in a field whose minimum
    // is not negative.
    m_filter->allowSign(value.startsWith(QLatin1Char('-')));
}

QString OrvoIntegerField::helperText() const
{
    if (!m_withHelper)
        return {};
    QString helper;
    if (m_min && m_max)
        helper = translate(QStringLiteral("field.value.between")) + QLatin1Char(' ') + QString::number(*m_min) +
                 QLatin1Char(' ') + translate(QStringLiteral("shared.and")) + QLatin1Char(' ') +
                 QString::number(*m_max);
    else if (m_max)
        helper = translate(QStringLiteral("field.value.less_equals")) + QLatin1Char(' ') + QString::number(*m_max);
    else if (m_min)
        helper = translate(QStringLiteral("field.value.greater_equals")) + QLatin1Char(' ') + QString::number(*m_min);
    else
        return {};
    // The minimum doubles as the unlimited value, so the note needs one: bounds 0 and 10 give the
    // "between" text followed by "(0 …)". A maximum alone gets no note.
    if (m_withUnlimited && m_min)
        helper += QStringLiteral(" (") + QString::number(*m_min) + QLatin1Char(' ') +
                  translate(QStringLiteral("shared.equals_unlimited")) + QLatin1Char(')');
    return helper;
}

} // namespace halix::ui
