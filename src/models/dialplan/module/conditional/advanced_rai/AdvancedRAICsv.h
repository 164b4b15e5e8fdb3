#pragma once

// The CSV file of key/value entries that the advanced menu form imports: "," between cells,
// rows ending at LF or CRLF (the last row also at a lone CR), '"' around a text cell ("" inside
// it stands for one quote), a leading UTF-8 byte-order mark skipped. An unquoted cell that
// reads as a number gives the text of that number (007 gives 7, 2.50 gives 2.5); a quoted cell
// keeps its text.

#include "models/dialplan/module/conditional/advanced_rai/AdvancedRAIModule.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace halix {

struct CsvCell
{
    QString text;
    bool quoted = false;

    friend bool operator==(const CsvCell&, const CsvCell&) = default;
};

using CsvRow = QList<CsvCell>;

// A row that gives no entry: its text and why.
struct CsvUnusableRow
{
    QString rowText;
    QString error;
};

struct AdvancedRAICsvImport
{
    // Set when the whole file is refused (a NUL byte, not UTF-8, a quote left open), with the
    // key of the notification that says why; nothing else is then filled.
    std::optional<QString> failure;
    QString failureKey;
    // One entry per usable row, in file order.
    QList<AdvancedRAIChoice> entries;
    QList<CsvUnusableRow> unusableRows;
};

class AdvancedRAICsv
{
public:
    // Splits `text` into rows of cells; none when a quote is still open at the end.
    static std::optional<QList<CsvRow>> parseRows(const QString& text);

    // The text an unquoted cell stands for: the usual text of the number it reads as, or
    // itself.
    static QString cellValue(const CsvCell& cell);

    // Reads the file's bytes: rows whose first cell holds "#" are skipped, the others give
    // an entry of their first two cells; a row with fewer than two cells is unusable.
    static AdvancedRAICsvImport read(const QByteArray& bytes);

    // The console lines of the unusable rows, two per row: the error, then
    // `treatmentErrorText`, a space and the row's text.
    static QStringList unusableRowLines(const AdvancedRAICsvImport& result, const QString& treatmentErrorText);
};

} // namespace halix
