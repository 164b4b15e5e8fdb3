#pragma once

#include "components/PaintedCaptions.h"

#include <QColor>
#include <QFont>
#include <QVariantAnimation>
#include <QWidget>

namespace halix::ui {

// A dial from 0 to a maximum over 260 degrees, cut into coloured ranges at the limits, with a
// needle that moves to a new value in one second and the figure, its name and the scale in
// the middle.
class OrvoRadialGauge : public QWidget, public PaintedCaptions
{
    Q_OBJECT

public:
    struct Range
    {
        double from;
        double to;
        QColor color;
    };

    OrvoRadialGauge(const QString& labelKey, const QList<QColor>& colors, const QList<double>& limits, double maximum,
                    double value, QWidget* parent = nullptr);

    // The owner's refresh: the needle moves to the new value.
    void setValue(double value);

    QList<Range> ranges() const;
    double value() const { return m_value; }
    double needleValue() const { return m_needle; }
    QString valueText() const;
    QString maximumText() const;
    QString labelText() const;
    // The range holding a value (the last one for values at or past the maximum).
    int rangeIndexOf(double value) const;
    // The figure, its name and the scale's two ends, where they are painted: each line inside
    // the arc's inner edge, as wide as the dial is across it. The name wraps between words, in a
    // smaller font where a word would not fit its line whole.
    QList<Caption> paintedCaptions() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString m_labelKey;
    QList<QColor> m_colors;
    QList<double> m_limits;
    double m_maximum;
    double m_value;
    double m_needle;
    QVariantAnimation m_animation;
    // The name's font, worked out for the text it was last drawn with (the needle redraws often).
    mutable QString m_fontLabel;
    mutable QFont m_labelFont;
};

} // namespace halix::ui
