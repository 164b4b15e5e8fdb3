/*
 * Shows a list of usages as rows under a painted heading and emits pageRequested with the page's
 * title when a row's button is tapped. setUsages() compares the new list with the one on show and
 * then does nothing, rewrites the label texts, or calls rebuild(). The list of usages and the list
 * of row widgets run in parallel, index by index, except when there are no usages: then a single
 * "no data" label is the only row.
 */
#include "pages/route/DialplanUsageTable.h"

#include "components/Buttons.h"
#include "components/DiscardWidget.h"
#include "components/PlainScrollArea.h"
#include "components/TranslatedLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace halix::ui {

namespace {

// The gradient heading with the two column titles.
class UsageHeading : public QWidget
{
public:
    explicit UsageHeading(QWidget* parent) : QWidget(parent)
    {
        setFixedHeight(40);
        auto* row = new QHBoxLayout(this);
        // The side margins equal those of the table body, and both titles take the same stretch as
        // the two halves of a row, so each title stands over its column.
        row->setContentsMargins(16, 0, 16, 0);
        for (const char* key : {"shared.page", "shared.usage"}) {
            auto* title = new TranslatedLabel(QString::fromLatin1(key), this);
            title->setFont(appFont(16, true));
            title->setStyleSheet(QStringLiteral("color: %1;").arg(color(colors::lightGrey).name()));
            row->addWidget(title, 1);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The gradient runs diagonally, from the bottom left corner to the top right one.
        QLinearGradient g(rect().bottomLeft(), rect().topRight());
        g.setColorAt(0, color(colors::darkSlate));
        g.setColorAt(1, color(colors::primary));
        p.fillRect(rect(), g);
    }
};

} // namespace

DialplanUsageTable::DialplanUsageTable(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("dialplanUsageTable"));
    setFixedHeight(384);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    column->addWidget(new UsageHeading(this));
    auto* scroll = new PlainScrollArea(nullptr, PlainScrollArea::Axes::Both, this);
    auto* body = new QWidget(scroll);
    m_body = new QVBoxLayout(body);
    m_body->setContentsMargins(16, 8, 16, 8);
    m_body->setSpacing(4);
    // This stretch stays behind the rows and pushes them to the top when they do not fill the
    // height.
    m_body->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    // Gives the table its "no data" row before the first usages arrive.
    rebuild();
}

// Rows are kept when the list is not empty and has the same length, page titles and translate
// flags in the same order; only labels may differ. An empty list never counts as the same rows,
// because its one row stands for no usage.
void DialplanUsageTable::setUsages(const QList<DialplanUsage>& usages)
{
    if (m_built && usages == m_usages)
        return;
    // The same uses with other words (a language change): the rows stay, their texts change.
    const bool sameRows = m_built && !usages.isEmpty() && usages.size() == m_usages.size() &&
                          usages.size() == m_rows.size() &&
                          std::equal(usages.begin(), usages.end(), m_usages.begin(), [](const auto& a, const auto& b) {
                              return a.pageTitle == b.pageTitle && a.translate == b.translate;
                          });
    // Stored only after the comparison, which needs the old list, and before rebuild(), which
    // reads the new one.
    m_usages = usages;
    if (!sameRows) {
        rebuild();
        return;
    }
    // Only labels holding ready text are rewritten; a usage with `translate` set gave its label a
    // key instead. The size check above keeps both indexes in range.
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        if (auto* text = m_rows[i]->findChild<QLabel*>(QStringLiteral("usageLabel")); text && !m_usages[i].translate)
            text->setText(m_usages[i].label);
}

void DialplanUsageTable::rebuild()
{
    m_built = true;
    // as_const keeps the loop from detaching the implicitly shared list.
    for (QWidget* row : std::as_const(m_rows))
        discardWidget(row);
    m_rows.clear();
    auto* body = m_body->parentWidget();
    if (m_usages.isEmpty()) {
        auto* none = new TranslatedLabel(QStringLiteral("shared.no_data"), body);
        none->setObjectName(QStringLiteral("noData"));
        m_rows.append(none);
    }
    for (const DialplanUsage& usage : std::as_const(m_usages)) {
        auto* row = new QWidget(body);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        // The tap handler keeps its own copy of the title, since the list this reference points
        // into is replaced by a later setUsages().
        const QString pageTitle = usage.pageTitle;
        auto* button = new LabeledActionButton(pageTitle, true, SVGIcon::expand_window, color(colors::primary), row);
        QObject::connect(button, &LabeledActionButton::tapped, button,
                         [this, pageTitle] { Q_EMIT pageRequested(pageTitle); });
        button->setObjectName(QStringLiteral("usagePage"));
        auto* text = usage.translate ? new TranslatedLabel(usage.label, row) : new QLabel(usage.label, row);
        text->setObjectName(QStringLiteral("usageLabel"));
        // A label containing something like <b> is shown as typed and not read as markup.
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        // The button sits in a holder that fills the left half, so it keeps its own width while
        // the column stays as wide as the one beside it.
        auto* left = new QWidget(row);
        auto* leftLine = new QHBoxLayout(left);
        leftLine->setContentsMargins(0, 0, 0, 0);
        leftLine->addWidget(button);
        leftLine->addStretch(1);
        line->addWidget(left, 1);
        line->addWidget(text, 1);
        m_rows.append(row);
    }
    // Inserting by index keeps the rows ahead of the stretch: two rows go to 0 and 1, and the
    // stretch comes after them.
    for (int i = 0; i < m_rows.size(); ++i)
        m_body->insertWidget(i, m_rows[i]);
}

void DialplanUsageTable::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
}

} // namespace halix::ui
