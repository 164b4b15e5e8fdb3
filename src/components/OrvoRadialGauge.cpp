/*
 * Paints a dial with coloured ranges, a needle and captions fitted inside the arc. setValue stores
 * the figure at once and starts an animation that moves m_needle, repainting at each step.
 * paintEvent maps values to angles for the arcs and the needle, then draws what paintedCaptions
 * returns. That method places the texts by the width of the inner disc at their height and keeps
 * the name's font between repaints.
 */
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
// The dial starts at 90 + 130 = 220 degrees and runs clockwise to -40, leaving 100 degrees open at
// the bottom.
constexpr double kStart = 90.0 + kSweep / 2; // degrees, counter-clockwise from three o'clock
constexpr double kRadius = 64.0;
constexpr double kThickness = 15.0;
constexpr double kGap = 8.0;
constexpr double kNeedleWidth = 24.0;
constexpr double kNeedleHeight = 24.0;
constexpr double kNeedleRadius = 3.0;
constexpr double kNeedleShift = 8.0;    // from the arc's outer surface toward the centre
constexpr double kInnerClearance = 2.0; // between the texts and the arc's inner edge
constexpr double kLabelWidth = 96.0;    // the name's widest line

// A closed polygon whose corners are rounded with `radius`.
QPainterPath roundedPolygon(const QList<QPointF>& points, double radius)
{
    QPainterPath path;
    const qsizetype n = points.size();
    // Goes at most halfway along a side, so the curves at its two ends cannot overlap; a side of
    // no length returns the corner itself and avoids a division by zero.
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
        // The corner is the control point, so the curve bends toward it without reaching it.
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
        // The width decides how much text the line takes, so it must be set before the next line
        // is created.
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

// Whether every word of `label` fits `width` whole in `font`.
bool wordsFit(const QString& label, const QFont& font, double width)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QStringList words = label.split(spaces, Qt::SkipEmptyParts);
    const QFontMetricsF metrics(font);
    // The name's wrap mode may break inside a word, so line widths alone would not show a word
    // that is too long. A label without words fits.
    return std::all_of(words.begin(), words.end(),
                       [&](const QString& word) { return metrics.horizontalAdvance(word) <= width; });
}

// The width of the inner disc (radius `radius`) across the band from `top` to `bottom`, where
// the band is narrowest; `top` and `bottom` are measured from the centre.
double chordAcross(double top, double bottom, double radius)
{
    // A disc narrows away from its centre, so the edge farther from it sets the width. For a
    // radius of 47 and a band from -10 to 20, that is 2 * sqrt(2209 - 400), about 85.
    const double far = std::max(std::abs(top), std::abs(bottom));
    return far >= radius ? 0.0 : 2 * std::sqrt(radius * radius - far * far);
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
    // Twice kRadius, so the arc's outer edge touches the sides of the widget.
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
    // start() does nothing on a running animation, so it is stopped first. The new move begins
    // where the needle stands now, without a jump when a value arrives midway.
    m_animation.stop();
    m_animation.setStartValue(m_needle);
    m_animation.setEndValue(value);
    m_animation.start();
}

QList<OrvoRadialGauge::Range> OrvoRadialGauge::ranges() const
{
    QList<Range> result;
    double from = 0;
    // One more range than limits, the last ending at the maximum: limits 30 and 70 with a maximum
    // of 100 give 0 to 30, 30 to 70 and 70 to 100. The limits must come in ascending order, as
    // nothing sorts them. Ranges beyond the colour list reuse its last colour, or grey if it is
    // empty.
    for (qsizetype i = 0; i <= m_limits.size(); ++i) {
        const double to = i < m_limits.size() ? m_limits[i] : m_maximum;
        result.append(Range{from, to, m_colors.value(i, m_colors.isEmpty() ? QColor(Qt::gray) : m_colors.last())});
        from = to;
    }
    return result;
}

int OrvoRadialGauge::rangeIndexOf(double value) const
{
    // The upper end is exclusive, so with limits 30 and 70 the value 30 is in the second range.
    // Values below 0 fall in the first.
    const QList<Range> all = ranges();
    for (int i = 0; i < all.size(); ++i)
        if (value < all[i].to)
            return i;
    return int(all.size()) - 1;
}

QString OrvoRadialGauge::valueText() const
{
    // Rounds halves away from zero, so 2.5 reads 3, while maximumText cuts the fraction off and
    // shows 99.9 as 99.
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
    // The pen paints half its width on each side of its path, so a path at 56.5 fills the band
    // from 49 to 64.
    const double mid = kRadius - kThickness / 2;
    const QRectF arcBox(centre.x() - mid, centre.y() - mid, 2 * mid, 2 * mid);
    const double toDegrees = 180.0 / M_PI;
    const double capDegrees = (kThickness / 2) / mid * toDegrees;
    const double gapDegrees = kGap / mid * toDegrees;
    auto angleOf = [this](double v) {
        // Values off the scale stop at its ends, and a maximum of 0 or less puts everything at the
        // start.
        const double ratio = m_maximum > 0 ? std::clamp(v / m_maximum, 0.0, 1.0) : 0.0;
        return kStart - kSweep * ratio;
    };

    const QList<Range> all = ranges();
    for (int i = 0; i < all.size(); ++i) {
        // Round caps reach past the ends of an arc, so each end is pulled in by a cap, plus half
        // the gap where a neighbour follows. Angles fall as values rise: for 30 to 70 of 100, the
        // ends 142 and 38 become about 130.3 and 49.7.
        double a0 = angleOf(all[i].from) - capDegrees - (i > 0 ? gapDegrees / 2 : 0);
        double a1 = angleOf(all[i].to) + capDegrees + (i + 1 < all.size() ? gapDegrees / 2 : 0);
        // A range too narrow for its caps and gaps would turn backwards; it shrinks to its middle
        // angle instead.
        if (a1 > a0)
            a1 = a0 = (a0 + a1) / 2;
        painter.setPen(QPen(all[i].color, kThickness, Qt::SolidLine, Qt::RoundCap));
        // drawArc takes sixteenths of a degree, and the negative span runs clockwise.
        painter.drawArc(arcBox, int(a0 * 16), int((a1 - a0) * 16));
    }

    // Needle: a triangle standing on the arc's outer surface, shifted toward the centre, its
    // tip pointing to the centre.
    const double angle = angleOf(m_needle) / toDegrees;
    // The sine is negated because y grows downward in a widget.
    const QPointF dir(std::cos(angle), -std::sin(angle));
    const QPointF normal(-dir.y(), dir.x());
    // The base sits 56 from the centre and the tip 24 further in, at 32.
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
    auto option = [](Qt::Alignment alignment, QTextOption::WrapMode wrap = QTextOption::NoWrap) {
        QTextOption made(alignment);
        made.setWrapMode(wrap);
        return made;
    };
    const QTextOption labelOption = option(Qt::AlignHCenter | Qt::AlignTop, QTextOption::WrapAtWordBoundaryOrAnywhere);
    const double lineValue = QFontMetricsF(valueFont).height();
    const double lineScale = QFontMetricsF(scaleFont).height();
    const QPointF centre(width() / 2.0, height() / 2.0);
    // The texts stand inside the arc's inner edge, clear of it.
    const double inner = kRadius - kThickness - kInnerClearance;

    // The figure, the name and the scale, one under the other, centred on the dial's centre;
    // each line as wide as the inner disc is across its band.
    struct Bands
    {
        double top;
        double labelTop;
        double labelWidth;
        double labelHeight;
    };
    auto bandsFor = [&](const QFont& font) {
        Bands bands{0, 0, kLabelWidth, 0};
        // The name's width and the band it takes depend on each other: settle them in turns.
        for (int turn = 0; turn < 4; ++turn) {
            bands.labelHeight = wrappedHeight(label, font, labelOption, bands.labelWidth);
            const double total = lineValue + 4 + bands.labelHeight + 4 + lineScale;
            bands.top = std::round(centre.y() - total / 2.0);
            bands.labelTop = bands.top + lineValue + 4;
            const double across = std::floor(
                chordAcross(bands.labelTop - centre.y(), bands.labelTop + bands.labelHeight - centre.y(), inner));
            bands.labelWidth = std::min(kLabelWidth, across);
        }
        return bands;
    };
    // The size search runs only when the text changes. An empty label compares equal to the
    // initial null string, hence the second test.
    if (m_fontLabel != label || m_fontLabel.isNull()) {
        // Size 20, smaller (down to 10) where a word of the name would not fit its line whole.
        QFont font = appFont(20);
        for (int size = 20; size >= 10; --size) {
            font.setPixelSize(size);
            const Bands bands = bandsFor(font);
            // A size is taken only if the words fit and the height still holds at the final width,
            // which shows that the turns have settled. If no size passes, the font stays at 10 and
            // long words may break.
            if (wordsFit(label, font, bands.labelWidth) &&
                bands.labelHeight == wrappedHeight(label, font, labelOption, bands.labelWidth))
                break;
        }
        m_labelFont = font;
        m_fontLabel = label;
    }
    const QFont labelFont = m_labelFont;
    // Only the font is kept between calls; the positions are worked out each time.
    const Bands bands = bandsFor(labelFont);

    auto across = [&](double top, double height, double widest) {
        const double w = std::min(widest, std::floor(chordAcross(top - centre.y(), top + height - centre.y(), inner)));
        return QRectF(centre.x() - w / 2, top, w, height);
    };
    QList<Caption> captions;
    captions.append({valueText(), valueFont, across(bands.top, lineValue, width()), option(Qt::AlignCenter)});
    captions.append({label, labelFont, across(bands.labelTop, bands.labelHeight, bands.labelWidth), labelOption});
    // Both ends of the scale share this rectangle, one aligned left and the other right.
    const QRectF scale = across(bands.labelTop + bands.labelHeight + 4, lineScale, 64);
    captions.append({QStringLiteral("0"), scaleFont, scale, option(Qt::AlignLeft | Qt::AlignVCenter)});
    captions.append({maximumText(), scaleFont, scale, option(Qt::AlignRight | Qt::AlignVCenter)});
    return captions;
}

void OrvoRadialGauge::changeEvent(QEvent* event)
{
    // A repaint is enough: labelText translates anew on each call, and a changed text makes
    // paintedCaptions search for the font size again.
    if (event->type() == QEvent::LanguageChange)
        update();
    QWidget::changeEvent(event);
}

} // namespace halix::ui
