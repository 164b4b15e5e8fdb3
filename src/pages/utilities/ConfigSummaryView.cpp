/*
 * Shows the configuration held by six controllers as read-only text. A change in one of them, a
 * press of the reveal button or a change of language only schedules the coalescer, and the queued
 * callback then reads all the sources again, so several changes in one event-loop turn cost one
 * rebuild. The text is replaced only when it differs.
 */
#include "pages/utilities/ConfigSummaryView.h"

#include "components/Buttons.h"
#include "components/ElidedLabel.h"
#include "components/Kit.h"
#include "controllers/site/DialplansController.h"
#include "controllers/site/devices/DevicesController.h"
#include "controllers/site/groups/GroupsController.h"
#include "controllers/site/hotel/HotelRoomController.h"
#include "controllers/site/inbound_routes/InboundRoutesController.h"
#include "controllers/site/users/UsersController.h"
#include "i18n/Translation.h"
#include "utils/site/ConfigSummaryUtils.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

namespace halix::ui {

// The subscriptions are declared after the coalescer and so are destroyed before it: no controller
// can call into a dead one. A rebuild still queued then finds its watch expired and does nothing.
ConfigSummaryView::ConfigSummaryView(state::Container& ref, QWidget* parent)
    : QWidget(parent), m_ref(ref), m_coalescer([this] { rebuild(); })
{
    setObjectName(QStringLiteral("configSummary"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    // Its label follows the state; the view retranslates it.
    m_reveal = new LabeledActionButton(QString(), false, Icon::incognito_mode, color(colors::primary), this);
    m_reveal->setObjectName(QStringLiteral("revealSecrets"));
    m_reveal->setCheckable(true);
    connect(m_reveal, &LabeledActionButton::tapped, this, [this] { setRevealed(m_reveal->isChecked()); });
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(m_reveal);
    column->addLayout(top);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("summaryText"));
    m_text->setReadOnly(true);
    m_text->setFont(appFont(16));
    column->addWidget(m_text, 1);

    // Observing the controllers also keeps the container from disposing of them as unobserved
    // while the view exists.
    auto schedule = [this] { m_coalescer.schedule(); };
    m_subscriptions.push_back(ref.get(usersControllerProvider).listen(schedule));
    m_subscriptions.push_back(ref.get(devicesControllerProvider).listen(schedule));
    m_subscriptions.push_back(ref.get(hotelRoomControllerProvider).listen(schedule));
    m_subscriptions.push_back(ref.get(groupsControllerProvider).listen(schedule));
    m_subscriptions.push_back(ref.get(inboundRoutesControllerProvider).listen(schedule));
    m_subscriptions.push_back(ref.get(dialplansControllerProvider).listen(schedule));
    // Sets the first label and schedules a rebuild; the direct call below fills the text at once.
    // The queued one then finds equal text and changes nothing, though builds() counts both.
    setRevealed(false);
    rebuild();
}

void ConfigSummaryView::setRevealed(bool revealed)
{
    m_revealed = revealed;
    m_reveal->setText(getTranslation(revealed ? QStringLiteral("config_summary.hide_secrets")
                                              : QStringLiteral("config_summary.show_secrets")));
    // After a tap the button already agrees; a call from code brings it into line.
    if (m_reveal->isChecked() != revealed)
        m_reveal->setChecked(revealed);
    m_coalescer.schedule();
}

QString ConfigSummaryView::buildText(state::Container& ref, bool reveal)
{
    ConfigSummarySources sources;
    sources.users = ref.get(usersControllerProvider).users();
    sources.devices = ref.get(devicesControllerProvider).devices();
    sources.rooms = ref.get(hotelRoomControllerProvider).get().allRooms;
    sources.groups = ref.get(groupsControllerProvider).groups();
    sources.routes = ref.get(inboundRoutesControllerProvider).routes();
    sources.dialplans = ref.get(dialplansControllerProvider).list();
    return ConfigSummaryUtils::buildText(
        sources, [](const QString& key) { return getTranslation(key); }, reveal);
}

void ConfigSummaryView::rebuild()
{
    // A record's text may run to megabytes: each line shows its bounded start, as the tables do.
    QStringList lines = buildText(m_ref, m_revealed).split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = boundedText(line);
    const QString text = lines.join(QLatin1Char('\n'));
    ++m_builds;
    // Equal text is left alone, because setting it again would drop the reader's cursor and
    // selection.
    if (m_text->toPlainText() == text)
        return;
    // The reader stays where they were in the text.
    QScrollBar* scroll = m_text->verticalScrollBar();
    // Read before the text is replaced, which resets the scroll bar. Restoring clamps to the new
    // range: position 120 with a new maximum of 80 ends at 80.
    const int position = scroll->value();
    m_text->setPlainText(text);
    scroll->setValue(position);
}

void ConfigSummaryView::changeEvent(QEvent* event)
{
    // The same state is set again for its effects: a retranslated label and a rebuild in the new
    // language.
    if (event->type() == QEvent::LanguageChange)
        setRevealed(m_revealed);
    QWidget::changeEvent(event);
}

} // namespace halix::ui
