#include "components/Kit.h"

#include <QFontDatabase>

namespace halix::ui {

QString translate(const QString& key, const QStringList& values)
{
    QString result = key;
    for (qsizetype i = 0; i < values.size(); ++i)
        result.replace(QLatin1Char('$') + QString::number(i + 1), values[i]);
    return result;
}

QColor colors::warning()
{
    QColor c = color(amber).toHsl();
    return QColor::fromHslF(c.hslHueF(), c.hslSaturationF(), 0.5f, c.alphaF());
}

QFont appFont(int pixelSize, bool bold)
{
    QFont f(QStringLiteral("Nunito"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

Validator mandatory()
{
    return [](const std::optional<QString>& value) -> std::optional<QString> {
        if (!value || value->isEmpty())
            return QStringLiteral("validators.mandatory_field");
        return std::nullopt;
    };
}

void notifySuccess(QWidget*, const QString&) {}
void notifyError(QWidget*, const QString&) {}

} // namespace halix::ui
