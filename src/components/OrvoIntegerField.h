#pragma once

#include "components/OrvoTextField.h"

namespace halix::ui {

struct OrvoIntegerFieldOptions
{
    bool enabled = true;
    bool readOnly = false;
    bool mandatory = false;
    QList<Validator> validators;
    std::optional<qint64> minValue;
    std::optional<qint64> maxValue;
    bool withHelper = false;
    bool withUnlimited = false;
};

// The integer field: digits only (typed or pasted), a leading minus too when its minimum is
// negative; always 450 wide, checked from the start,
// with the bounds as helper text when asked.
class OrvoIntegerField : public OrvoFieldBase
{
    Q_OBJECT

public:
    using Options = OrvoIntegerFieldOptions;

    OrvoIntegerField(std::optional<qint64> value, const QString& labelKey, const Options& options = {},
                     QWidget* parent = nullptr);

    // Never read-only, always with the helper text; without validators, the integer rule
    // with the bounds.
    static OrvoIntegerField* Standard(std::optional<qint64> value, const QString& labelKey, Options options = {},
                                      QWidget* parent = nullptr);

    void setValue(std::optional<qint64> value);

protected:
    QString helperText() const override;
    void aboutToShow(const QString& value) override;

private:
    class DigitFilter;
    DigitFilter* m_filter;
    std::optional<qint64> m_min;
    std::optional<qint64> m_max;
    bool m_withHelper;
    bool m_withUnlimited;
};

} // namespace halix::ui
