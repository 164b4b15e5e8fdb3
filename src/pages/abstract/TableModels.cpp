#include "pages/abstract/TableModels.h"

#include "components/Kit.h"
#include "i18n/Translation.h"

#include <QHeaderView>

namespace halix::ui {

TableProxyModel::TableProxyModel(TableModelBase* source, QObject* parent)
    : QSortFilterProxyModel(parent), m_source(source)
{
    setSourceModel(source);
    setDynamicSortFilter(false);
}

bool TableProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    return m_source->compareRows(left.row(), right.row(), left.column()) < 0;
}

bool TableProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    return m_source->keepsRow(sourceRow);
}

NoDataModel::NoDataModel(QAbstractItemModel* source, QObject* parent) : QAbstractTableModel(parent), m_source(source)
{
    auto reset = [this] {
        beginResetModel();
        endResetModel();
    };
    connect(source, &QAbstractItemModel::modelReset, this, reset);
    connect(source, &QAbstractItemModel::layoutChanged, this, reset);
    connect(source, &QAbstractItemModel::rowsInserted, this, reset);
    connect(source, &QAbstractItemModel::rowsRemoved, this, reset);
    connect(source, &QAbstractItemModel::rowsMoved, this, reset);
    connect(source, &QAbstractItemModel::columnsInserted, this, reset);
    connect(source, &QAbstractItemModel::columnsRemoved, this, reset);
    connect(source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                Q_EMIT dataChanged(fromSource(from), fromSource(to), roles);
            });
    connect(source, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
}

QModelIndex NoDataModel::toSource(const QModelIndex& index) const
{
    if (!index.isValid() || isNoDataRow(index.row()))
        return {};
    return m_source->index(index.row(), index.column());
}

QModelIndex NoDataModel::fromSource(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    return this->index(index.row(), index.column());
}

int NoDataModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return std::max(1, m_source->rowCount());
}

int NoDataModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_source->columnCount();
}

QVariant NoDataModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (isNoDataRow(index.row())) {
        if (index.column() == noDataColumn() && (role == Qt::DisplayRole || role == TableModelBase::kTextRole))
            return getTranslation(QStringLiteral("shared.no_data"));
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return {};
    }
    return m_source->data(toSource(index), role);
}

QVariant NoDataModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return m_source->headerData(section, orientation, role);
}

Qt::ItemFlags NoDataModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || isNoDataRow(index.row()))
        return Qt::ItemIsEnabled;
    return m_source->flags(toSource(index));
}

PageTableView::PageTableView(int rowHeight, QWidget* parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("pageTable"));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    horizontalHeader()->setFixedHeight(48);
    horizontalHeader()->setDefaultSectionSize(150);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setTextElideMode(Qt::ElideRight);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setShowGrid(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setStyleSheet(QStringLiteral("QTableView#pageTable { background: transparent; border: none; }"
                                 "QTableView#pageTable::item { border-bottom: 1px solid rgba(178, 192, 195, 200);"
                                 " padding-left: 16px; padding-right: 16px; }"
                                 "QTableView#pageTable QHeaderView::section { padding-left: 16px; }"));
}

QWidget* tableFrame(QWidget* parent)
{
    auto* frame = new QWidget(parent);
    frame->setObjectName(QStringLiteral("tableFrame"));
    frame->setAttribute(Qt::WA_StyledBackground);
    frame->setStyleSheet(QStringLiteral("QWidget#tableFrame { border: 1px solid #B2C0C3; border-radius: 10px; }"));
    return frame;
}

QColor selectedRowColor()
{
    // The theme's secondary heading colour: a light tone of the primary blue.
    return QColor(0xD3, 0xE4, 0xF6);
}

} // namespace halix::ui
