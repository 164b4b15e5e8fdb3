#include "components/OrvoRadialGauge.h"

#include "components/Kit.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace halix::ui {

namespace {
constexpr double kSweep = 260.0;
constexpr double kStart = 90.0 + kSweep / 2; // degrees, counter-clockwise from three o'clock
constexpr double kRadius = 64.0;
constexpr double kThickness = 15.0;
constexpr double kGap = 8.0;
constexpr double kNeedleWidth = 24.0;
constexpr double kNeedleHeight = 24.0;
constexpr double kNeedleRadius = 3.0;
constexpr double kNeedleShift = 8.0; // from the arc's outer surface toward the centre

// A closed polygon whose corners are rounded with `radius`.
QPainterPath roundedPolygon(const QList<QPointF>& points, double radius)
{
    QPainterPath path;
    const qsizetype n = points.size();
    auto toward = [](QPointF from, QPointF to, double distance) {
        const QPointF d = to - from;
        const double length = std::hypot(d.x(), d.y());
        return length > 0 ? from + d * (std::min(distance, length / 2) / length) : from;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF corner = points[i];
        const QPointF in = toward(corner, points[(i + n - 1) % n], radius);
        const QPointF out = toward(corner, points[(i + 1) % n], radius);
        if (i == 0)
            path.moveTo(in);
        else
            path.lineTo(in);
        path.quadTo(corner, out);
    }
    path.closeSubpath();
    return path;
}

// The height of `text` laid out in lines of `width`.
double wrappedHeight(const QString& text, const QFont& font, const QTextOption& option, double width)
{
    QTextLayout layout(text, font);
    layout.setTextOption(option);
    layout.beginLayout();
    double height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

// The name's font: size 20, smaller (down to 12) where its longest word would not fit `width`
// whole.
QFont labelFontFor(const QString& label, double width)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QStringList words = label.split(spaces, Qt::SkipEmptyParts);
    QFont font = appFont(20);
    for (int size = 20; size >= 12; --size) {
        font.setPixelSize(size);
        const QFontMetricsF metrics(font);
        if (std::all_of(words.begin(), words.end(),
                        [&](const QString& word) { return metrics.horizontalAdvance(word) <= width; }))
            break;
    }
    return font;
}
} // namespace

OrvoRadialGauge::OrvoRadialGauge(const QString& labelKey, const QList<QColor>& colors, const QList<double>& limits,
                                 double maximum, double value, QWidget* parent)
    : QWidget(parent),
      m_labelKey(labelKey),
      m_colors(colors),
      m_limits(limits),
      m_maximum(maximum),
      m_value(value),
      m_needle(value)
{
    setFixedSize(128, 128);
    m_animation.setDuration(1000);
    m_animation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_needle = v.toDouble();
        update();
    });
}

void OrvoRadialGauge::setValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    m_animation.stop();
    m_animation.setStartValue(m_needle);
    m_animation.setEndValue(value);
    m_animation.start();
}

QList<OrvoRadialGauge::Range> OrvoRadialGauge::ranges() const
{
    QList<Range> result;
    double from = 0;
    for (qsizetype i = 0; i <= m_limits.size(); ++i) {
        const double to = i < m_limits.size() ? m_limits[i] : m_maximum;
        result.append(Range{from, to, m_colors.value(i, m_colors.isEmpty() ? QColor(Qt::gray) : m_colors.last())});
        from = to;
    }
    return result;
}

int OrvoRadialGauge::rangeIndexOf(double value) const
{
    const QList<Range> all = ranges();
    for (int i = 0; i < all.size(); ++i)
        if (value < all[i].to)
            return i;
    return int(all.size()) - 1;
}

QString OrvoRadialGauge::valueText() const
{
    return QString::number(std::llround(m_value));
}

QString OrvoRadialGauge::maximumText() const
{
    return QString::number(static_cast<qint64>(std::trunc(m_maximum)));
}

QString OrvoRadialGauge::labelText() const
{
    return translate(m_labelKey);
}

void OrvoRadialGauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2.0, height() / 2.0);
    const double mid = kRadius - kThickness / 2;
    const QRectF arcBox(centre.x() - mid, centre.y() - mid, 2 * mid, 2 * mid);
    const double toDegrees = 180.0 / M_PI;
    const double capDegrees = (kThickness / 2) / mid * toDegrees;
    const double gapDegrees = kGap / mid * toDegrees;
    auto angleOf = [this](double v) {
        const double ratio = m_maximum > 0 ? std::clamp(v / m_maximum, 0.0, 1.0) : 0.0;
        return kStart - kSweep * ratio;
    };

    const QList<Range> all = ranges();
    for (int i = 0; i < all.size(); ++i) {
        double a0 = angleOf(all[i].from) - capDegrees - (i > 0 ? gapDegrees / 2 : 0);
        double a1 = angleOf(all[i].to) + capDegrees + (i + 1 < all.size() ? gapDegrees / 2 : 0);
        if (a1 > a0)
            a1 = a0 = (a0 + a1) / 2;
        painter.setPen(QPen(all[i].color, kThickness, Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(arcBox, int(a0 * 16), int((a1 - a0) * 16));
    }

    // Needle: a triangle standing on the arc's outer surface, shifted toward the centre, its
    // tip pointing to the centre.
    const double angle = angleOf(m_needle) / toDegrees;
    const QPointF dir(std::cos(angle), -std::sin(angle));
    const QPointF normal(-dir.y(), dir.x());
    const QPointF base = centre + dir * (kRadius - kNeedleShift);
    const QPointF tip = base - dir * kNeedleHeight;
    const QPainterPath needle =
        roundedPolygon({tip, base + normal * (kNeedleWidth / 2), base - normal * (kNeedleWidth / 2)}, kNeedleRadius);
    painter.setPen(QPen(QColor(0xF0, 0xF0, 0xF0), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(color(colors::darkSlate));
    painter.drawPath(needle);

    painter.setPen(color(colors::midGrey));
    for (const Caption& caption : paintedCaptions()) {
        painter.setFont(caption.font);
        painter.drawText(caption.room, caption.text, caption.option);
    }
}

QList<PaintedCaptions::Caption> OrvoRadialGauge::paintedCaptions() const
{
    const QFont valueFont = appFont(20, true);
    const QFont scaleFont = appFont(11, true);
    const QString label = labelText();
    const double labelWidth = 96;
    if (m_fontLabel != label || m_fontLabel.isNull()) {
        m_labelFont = labelFontFor(label, labelWidth);
        m_fontLabel = label;
    }
    const QFont labelFont = m_labelFont;
    auto option = [](Qt::Alignment alignment, QTextOption::WrapMode wrap = QTextOption::NoWrap) {
        QTextOption made(alignment);
        made.setWrapMode(wrap);
        return made;
    };
    const QTextOption labelOption = option(Qt::AlignHCenter | Qt::AlignTop, QTextOption::WrapAtWordBoundaryOrAnywhere);
    const double labelHeight = wrappedHeight(label, labelFont, labelOption, labelWidth);
    const double lineValue = QFontMetricsF(valueFont).height();
    const double lineScale = QFontMetricsF(scaleFont).height();
    const double total = lineValue + 4 + labelHeight + 4 + lineScale;
    const QPointF centre(width() / 2.0, height() / 2.0);
    double y = std::round(centre.y() - total / 2.0);

    QList<Caption> captions;
    captions.append({valueText(), valueFont, QRectF(0, y, width(), lineValue), option(Qt::AlignCenter)});
    y += lineValue + 4;
    captions.append({label, labelFont, QRectF(centre.x() - labelWidth / 2, y, labelWidth, labelHeight), labelOption});
    y += labelHeight + 4;
    const QRectF scale(centre.x() - 32, y, 64, lineScale);
    captions.append({QStringLiteral("0"), scaleFont, scale, option(Qt::AlignLeft | Qt::AlignVCenter)});
    captions.append({maximumText(), scaleFont, scale, option(Qt::AlignRight | Qt::AlignVCenter)});
    return captions;
}

void OrvoRadialGauge::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        update();
    QWidget::changeEvent(event);
}

} // namespace halix::ui
