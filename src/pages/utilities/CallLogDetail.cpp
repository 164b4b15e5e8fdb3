/*
 * Builds the view of one call's quality: a gradient band above a scrolling flow of received
 * gauges, quality card, sent gauges and address fields. The constructor makes everything once from
 * the record and copies what it needs later, so the view does not depend on the record afterwards.
 * Headings and party fields keep a function that composes their text again when the language
 * changes. The gauges are made first as one list and then cut into two rows, so the order of that
 * list decides which row a gauge lands in.
 */
#include "pages/utilities/CallLogDetail.h"

#include "components/FlowLayout.h"
#include "components/IconPainter.h"
#include "components/LanguageFollower.h"
#include "components/OrvoRadialGauge.h"
#include "components/OrvoTextField.h"
#include "components/PlainScrollArea.h"
#include "components/TranslatedLabel.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

#include <functional>

namespace halix::ui {

namespace {

const QColor kGaugeYellow = QColor::fromRgba(0xFFFDCB6E);

// The 48-high band over the figures: dark grey to blue.
class GradientBand : public QWidget
{
public:
    explicit GradientBand(QWidget* parent = nullptr) : QWidget(parent) { setFixedHeight(48); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The gradient is made for the current width at each paint, so its blue end stays at the
        // right edge after a resize.
        QPainter painter(this);
        QLinearGradient gradient(0, 0, width(), 0);
        gradient.setColorAt(0, color(colors::darkSlate));
        gradient.setColorAt(1, color(colors::primary));
        painter.fillRect(rect(), gradient);
    }
};

// A heading that reads `text` again at each language change.
QLabel* flowHeading(std::function<QString()> text, QWidget* parent)
{
    auto* label = new TranslatedLabel(std::move(text), parent);
    label->setFont(appFont(18));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// `first` and `second` are the bounds between the three colours. Jitter, with bounds 15 and 35 and
// a maximum of 50, has its middle band from 15 to 35.
OrvoRadialGauge* gauge(const QString& labelKey, double maximum, double first, double second, double value)
{
    return new OrvoRadialGauge(labelKey, {color(colors::success), kGaugeYellow, color(colors::error)}, {first, second},
                               maximum, value);
}

// A heading over a row of gauges, 32 apart.
QWidget* stream(std::function<QString()> title, const QList<OrvoRadialGauge*>& gauges)
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(flowHeading(std::move(title), block));
    auto* row = new QHBoxLayout;
    row->setSpacing(32);
    // This stretch and its twin after the loop share the spare width equally, which keeps the
    // gauges centred under the heading.
    row->addStretch(1);
    for (OrvoRadialGauge* g : gauges)
        row->addWidget(g);
    row->addStretch(1);
    // The gauges have no parent until here: joining the row to the block's layout makes them
    // children of the block, which then deletes them with itself.
    column->addLayout(row);
    return block;
}

// The conversion drops the fraction, so 1234.9 reads "1234". It also avoids the exponent form that
// QString::number() gives large doubles, such as "1.23457e+06" for 1234567.
QString figure(double value)
{
    return QString::number(qint64(value));
}

// A value the record lacks shows as an empty field, so the layout is the same for every call.
OrvoTextField* shown(const QString& labelKey, const std::optional<QString>& value)
{
    OrvoTextField::Options options;
    options.label = labelKey;
    options.readOnly = true;
    options.width = 300;
    return new OrvoTextField(value.value_or(QString()), options);
}

// A read-only field whose label is made by `label`, again at each language
// change.
OrvoTextField* shownParty(std::function<QString()> label, const std::optional<QString>& value)
{
    OrvoTextField::Options options;
    options.label = label();
    // The label arrives translated and already joined with a name and number, so it is no longer a
    // key the field could look up.
    options.translateLabel = false;
    options.readOnly = true;
    options.width = 300;
    auto* field = new OrvoTextField(value.value_or(QString()), options);
    // The function is moved only after it has made the first label above; from here the callback
    // owns it.
    LanguageFollower::onChange(field, [field, label = std::move(label)] { field->setLabelText(label()); });
    return field;
}

} // namespace

// With the title "Source", the name "Anna" and the number 101 this gives "Source (Anna<101>)";
// without a name it gives "Source (<101>)".
QString CallLogDetail::partyLabel(const QString& titleKey, const std::optional<QString>& name, const QString& number)
{
    return translate(titleKey) + QStringLiteral(" (") + name.value_or(QString()) + QLatin1Char('<') + number +
           QStringLiteral(">)");
}

CallLogDetail::CallLogDetail(const models::CallLog& log, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("callLogDetail"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new GradientBand(this));
    auto* scroll = new PlainScrollArea(nullptr, PlainScrollArea::Axes::Both, this);
    auto* body = new QWidget(scroll);
    auto* flow = new FlowLayout(body, FlowLayout::Spread::SpaceAround, 8, 16);

    // The loss bounds follow the packet count: for 1000 packets they are 200 and 600 on a scale of
    // 1000. Jitter and delay are multiplied by 1000 to match their fixed scales, so a jitter of
    // 0.02 becomes 20 and falls between 15 and 35. Keep the order, because the rows below take the
    // gauges by position.
    m_gauges = {
        gauge(QStringLiteral("call_log.lost"), log.rxCount, log.rxCount * 0.2, log.rxCount * 0.6, log.lostPacket),
        gauge(QStringLiteral("call_log.jitter"), 50, 15, 35, log.rxJitter * 1000),
        gauge(QStringLiteral("call_log.delay"), 500, 150, 400, log.maxRtt * 1000),
        gauge(QStringLiteral("call_log.lost"), log.txCount, log.txCount * 0.2, log.txCount * 0.6, log.rlp),
        gauge(QStringLiteral("call_log.jitter"), 50, 15, 35, log.txJitter * 1000),
    };
    // Made into a string here and captured by value, since the heading is composed again long
    // after `log` may be gone.
    const QString received = figure(log.rxCount);
    flow->addWidget(stream(
        [received] {
            return translate(QStringLiteral("call_log.inbound_flow")) + QStringLiteral(" - ") +
                   translate(QStringLiteral("call_log.packages_received")) + QStringLiteral(": ") + received;
        },
        m_gauges.mid(0, 3)));

    // Read once and used for both the dot's colour and the word beside it, so the two agree.
    const int level = log.getAlertLevel();
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("qualityCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // 250 wide, or as wide as its words in the language shown.
    card->setMinimumWidth(250);
    // A fixed policy holds the card at its size hint, so the layout does not stretch it; the
    // minimum width only sets the lower bound.
    card->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* cardRow = new QHBoxLayout(card);
    cardRow->setContentsMargins(16, 16, 16, 16);
    auto* quality =
        flowHeading([] { return translate(QStringLiteral("shared.quality")) + QStringLiteral(" :"); }, card);
    auto* dot = new IconLabel(Icon::circle, models::CallLog::getColor(level), {24, 24}, card);
    auto* label = flowHeading([level] { return translate(models::CallLog::getLabel(level)); }, card);
    label->setObjectName(QStringLiteral("qualityLabel"));
    cardRow->addWidget(quality);
    cardRow->addWidget(dot);
    cardRow->addWidget(label);
    flow->addWidget(card);

    const QString transmitted = figure(log.txCount);
    flow->addWidget(stream(
        [transmitted] {
            return translate(QStringLiteral("call_log.outgoing_flow")) + QStringLiteral(" - ") +
                   translate(QStringLiteral("call_log.transmitted_packages")) + QStringLiteral(": ") + transmitted;
        },
        m_gauges.mid(3)));

    auto* addresses = new QWidget;
    auto* grid = new QVBoxLayout(addresses);
    grid->setSpacing(16);
    auto* first = new QHBoxLayout;
    first->setSpacing(16);
    first->addWidget(shown(QStringLiteral("shared.via"), log.sipIp));
    // The label carries the caller's name and number while the field itself shows sipFrom. Both
    // label parts are copied into the function, which runs again at a language change.
    auto* source =
        shownParty([name = log.callerName,
                    number = log.callerID] { return partyLabel(QStringLiteral("shared.source"), name, number); },
                   log.sipFrom);
    source->setObjectName(QStringLiteral("sourceField"));
    first->addWidget(source);
    auto* second = new QHBoxLayout;
    second->setSpacing(16);
    second->addWidget(shownParty(
        [name = log.destinationName, number = log.destinationID] {
            return partyLabel(QStringLiteral("shared.destination"), name, number);
        },
        log.sipTo));
    second->addWidget(shown(QStringLiteral("shared.trunk"), log.sipTrunk));
    grid->addLayout(first);
    grid->addLayout(second);
    flow->addWidget(addresses);

    scroll->setWidget(body);
    // The stretch gives the scroll area all the height left under the fixed band.
    column->addWidget(scroll, 1);
}

} // namespace halix::ui
