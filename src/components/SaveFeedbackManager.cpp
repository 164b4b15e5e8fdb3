/*
 * Builds the report dialog's content: a status line, then either a list of alert lines or a
 * no-data label, then the copy and done buttons. The items are made without text; an event filter
 * owned by the list writes it, at once and again at each resize, so that it fits the width. A
 * click on a line copies that line's key, while the copy button is given the prepared text for the
 * whole report.
 */
#include "components/SaveFeedbackManager.h"

#include "components/Buttons.h"
#include "components/Kit.h"
#include "components/MessageLabel.h"
#include "components/OutlinedField.h"
#include "utils/NotificationUtils.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>

namespace halix::ui {

namespace {

// Lays the lines of a list out again in its width: each line's own words whole, the records it
// names bounded.
class LineLayout : public QObject
{
public:
    // The list is the parent, so this object and its messages live exactly as long as the items
    // they describe.
    LineLayout(QListWidget* list, QList<Message> lines) : QObject(list), m_list(list), m_lines(std::move(lines))
    {
        list->viewport()->installEventFilter(this);
        layOut();
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            layOut();
        // False lets the viewport handle the resize itself as well.
        return false;
    }

private:
    void layOut()
    {
        // The item's text stands a few pixels within its line; a list not shown yet has no width.
        const int width = (m_list->isVisible() ? m_list->viewport()->width() : kFieldWidth) - 16;
        // Item i shows message i, so the two must stay in the same order; the double bound keeps a
        // shorter one from being overrun. With a viewport 500 wide, each message is laid out in
        // 484.
        for (int i = 0; i < m_list->count() && i < m_lines.size(); ++i) {
            QListWidgetItem* item = m_list->item(i);
            item->setText(messageLines(m_lines[i], item->font(), width));
        }
    }

    QListWidget* m_list;
    QList<Message> m_lines;
};

} // namespace

// The content is built while the base class is being initialised, before this class's members
// exist. That is why buildContent is static, takes the content as a parameter and only stores
// `self` for a later tap.
SaveFeedbackManager::SaveFeedbackManager(state::Container& container, const SaveFeedbackContent& content,
                                         QWidget* parent)
    : OrvoDialog(buildContent(container, content, this), translate(content.titleKey),
                 iconFromName(content.icon).value_or(SVGIcon::floppy_disk), true, parent),
      m_content(content)
{
    setFixedSize(800, 600);
    // Without alerts no list is built, and the pointer stays null.
    m_list = findChild<QListWidget*>();
}

QWidget* SaveFeedbackManager::buildContent(state::Container& container, const SaveFeedbackContent& view,
                                           SaveFeedbackManager* self)
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 16, 24, 8);
    layout->setSpacing(16);

    auto* status = new QLabel(view.statusLine, content);
    // Plain text, so that markup in the line shows as written.
    status->setTextFormat(Qt::PlainText);
    status->setFont(appFont(16, true));
    layout->addWidget(status);

    auto* frame = new OutlinedField(content);
    frame->setLabel(translate(QStringLiteral("shared.problems")));
    if (view.hasAlerts) {
        auto* list = new QListWidget(frame->box());
        list->setFrameShape(QFrame::NoFrame);
        list->setWordWrap(true);
        list->setSelectionMode(QAbstractItemView::NoSelection);
        list->setStyleSheet(QStringLiteral("QListWidget { background: transparent; }"));
        QList<Message> lines;
        for (const SaveFeedbackContent::Line& line : view.lines) {
            lines.append(line.message);
            auto* item = new QListWidgetItem(list);
            item->setFont(appFont(16, true));
            item->setForeground(line.kind == SaveFeedbackContent::Kind::error ? color(colors::error)
                                                                              : colors::warning());
            item->setToolTip(translate(QStringLiteral("shared.copy")));
            // The key is kept apart from the shown text, because a click copies the key.
            item->setData(Qt::UserRole, line.messageKey);
        }
        // Must come after the loop: the constructor lays out the existing items at once.
        new LineLayout(list, lines);
        // The container may be gone by the time of a click; the copy is then still made, without
        // its confirmation.
        const QPointer<state::Container> root = &container;
        QObject::connect(list, &QListWidget::itemClicked, list, [root](QListWidgetItem* item) {
            QGuiApplication::clipboard()->setText(item->data(Qt::UserRole).toString());
            if (root)
                NotificationUtils::displaySuccess(*root, QStringLiteral("notifications.success.clipboard"));
        });
        frame->row()->addWidget(list);
    } else {
        auto* none = new QLabel(translate(QStringLiteral("shared.no_data")), frame->box());
        none->setAlignment(Qt::AlignCenter);
        none->setFont(appFont(16));
        frame->row()->addWidget(none);
    }
    layout->addWidget(frame, 1);

    auto* row = new QHBoxLayout;
    row->addWidget(new ClipboardButton(container, true, view.copyText, content));
    row->addStretch(1);
    auto* done =
        new LabeledActionButton(QStringLiteral("shared.done"), true, SVGIcon::check, color(colors::primary), content);
    // The dialog is still being built here: the button, which it owns, is the context.
    QObject::connect(done, &LabeledActionButton::tapped, done, [self] { self->accept(); });
    row->addWidget(done);
    layout->addLayout(row);
    return content;
}

} // namespace halix::ui
