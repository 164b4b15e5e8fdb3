#include "components/SaveFeedbackManager.h"

#include "components/Buttons.h"
#include "components/Kit.h"
#include "components/OutlinedField.h"
#include "utils/NotificationUtils.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace halix::ui {

SaveFeedbackManager::SaveFeedbackManager(const SaveFeedbackView& view, QWidget* parent)
    : OrvoDialog(buildContent(view, this),
                 translate(view.applied ? QStringLiteral("shared.save_and_apply") : QStringLiteral("shared.save")),
                 view.applied ? SVGIcon::cloud_check : SVGIcon::floppy_disk, true, parent),
      m_view(view)
{
    setFixedSize(800, 600);
    m_list = findChild<QListWidget*>();
}

QWidget* SaveFeedbackManager::buildContent(const SaveFeedbackView& view, SaveFeedbackManager* self)
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 16, 24, 8);
    layout->setSpacing(16);

    auto* status = new QLabel(view.statusLine, content);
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
        for (const SaveFeedbackView::Line& line : view.lines) {
            auto* item = new QListWidgetItem(line.text, list);
            item->setFont(appFont(16, true));
            item->setForeground(line.kind == SaveFeedbackView::Kind::error ? color(colors::error) : colors::warning());
            item->setToolTip(translate(QStringLiteral("shared.copy")));
            item->setData(Qt::UserRole, line.messageKey);
        }
        QObject::connect(list, &QListWidget::itemClicked, list, [](QListWidgetItem* item) {
            QGuiApplication::clipboard()->setText(item->data(Qt::UserRole).toString());
            NotificationUtils::displaySuccess(QStringLiteral("notifications.success.clipboard"));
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
    row->addWidget(new ClipboardButton(true, view.copyText, content));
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
