/*
 * Turns the bytes of a CSV file into key/value entries. read() refuses NUL bytes and invalid
 * UTF-8, has parseRows() split the text into cells that remember whether they were quoted, and has
 * cellValue() give each cell its final text. A refusal concerns the whole file, while a row that
 * is too short is only set aside, for unusableRowLines() to report.
 */
#include "models/dialplan/module/conditional/advanced_rai/AdvancedRAICsv.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

namespace halix {

std::optional<QList<CsvRow>> AdvancedRAICsv::parseRows(const QString& text)
{
    QList<CsvRow> rows;
    CsvRow row;
    CsvCell cell;
    bool inQuotes = false;
    // Whether anything of the current row has been seen (a row is not made of nothing).
    bool pending = false;

    // Empty cells are kept: "a,,b" gives three cells, the middle one empty.
    auto endCell = [&] {
        row.append(cell);
        cell = CsvCell();
    };
    // Closes the last cell as well, since no comma follows it. An empty line therefore gives a row
    // of one empty cell, which read() counts as unusable.
    auto endRow = [&] {
        endCell();
        rows.append(row);
        row.clear();
        pending = false;
    };

    // Left in, the mark would become part of the first key, and a quote after it would no longer
    // stand at the start of its cell.
    qsizetype i = text.startsWith(QChar(0xFEFF)) ? 1 : 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c == u'"') {
                // Of a doubled quote one is kept and the other skipped, or it would close the
                // cell.
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    cell.text.append(u'"');
                    ++i;
                } else {
                    // Text after the closing quote still belongs to the cell: "ab"cd gives abcd,
                    // and the cell stays marked as quoted.
                    inQuotes = false;
                }
            } else {
                cell.text.append(c);
            }
            continue;
        }
        // A quote opens a quoted cell only as its first character; after any other, even a space,
        // it is plain text.
        if (c == u'"' && cell.text.isEmpty() && !cell.quoted) {
            inQuotes = true;
            cell.quoted = true;
            pending = true;
        } else if (c == u',') {
            endCell();
            // A comma promises one more cell, so a text ending in "a," gives "a" and an empty
            // cell.
            pending = true;
        } else if (c == u'\n') {
            endRow();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            endRow();
            // Steps over the line feed, which would otherwise end a second, empty row.
            ++i;
        } else if (c == u'\r' && i + 1 == text.size()) {
            // A last row whose line feed is missing ends at its carriage return.
            endRow();
        } else {
            cell.text.append(c);
            pending = true;
        }
    }
    if (inQuotes)
        return std::nullopt;
    // Adds a last row that has no line end; after a final line feed nothing is pending and no
    // extra row appears.
    if (pending)
        endRow();
    return rows;
}

QString AdvancedRAICsv::cellValue(const CsvCell& cell)
{
    if (cell.quoted)
        return cell.text;
    static const QRegularExpression integer(QStringLiteral("^-?[0-9]+$"));
    static const QRegularExpression real(QStringLiteral("^-?([0-9]+\\.[0-9]*|\\.[0-9]+|[0-9]+)([eE][-+]?[0-9]+)?$"));
    if (integer.match(cell.text).hasMatch()) {
        bool ok = false;
        const qint64 value = cell.text.toLongLong(&ok);
        // An integer too long for 64 bits falls through to the real numbers: 10000000000000000000
        // comes out with ".0" at its end.
        if (ok)
            return QString::number(value);
    }
    if (real.match(cell.text).hasMatch()) {
        bool ok = false;
        const double value = cell.text.toDouble(&ok);
        if (ok) {
            // A real number keeps a fraction in its text (3.0, 2.5).
            QString out = QString::number(value, 'f', QLocale::FloatingPointShortest);
            // An exponent can give a whole number: 1e3 is written as 1000 and becomes 1000.0.
            if (!out.contains(u'.'))
                out += QStringLiteral(".0");
            return out;
        }
    }
    // Reached by ordinary text and by a number too large for a double, such as 1e999, which keeps
    // its spelling.
    return cell.text;
}

AdvancedRAICsvImport AdvancedRAICsv::read(const QByteArray& bytes)
{
    AdvancedRAICsvImport result;
    // A NUL byte has no place in a text file: it would end a key or a value early on the server.
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0) {
        result.failure =
            QStringLiteral("Le fichier contient un octet nul (octet %1) : ce n'est pas un fichier texte").arg(nul);
        result.failureKey = QStringLiteral("notifications.error.csv_nul_byte");
        return result;
    }
    // Stateless makes a character cut off at the end of the bytes an error, instead of a state
    // kept for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion runs when the result is stored in a QString, so hasError() can only be asked
    // after this line.
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        result.failure = QStringLiteral("Le fichier n'est pas un texte UTF-8 valide");
        result.failureKey = QStringLiteral("notifications.error.csv_not_utf8");
        return result;
    }
    const auto rows = parseRows(text);
    if (!rows) {
        result.failure = QStringLiteral("Guillemet non fermé à la fin du fichier");
        result.failureKey = QStringLiteral("notifications.error.csv_open_quote");
        return result;
    }
    for (const CsvRow& row : *rows) {
        QStringList texts;
        for (const CsvCell& cell : row)
            texts.append(cellValue(cell));
        // Tested before the cell count, so that a one-cell comment line is not reported as
        // incomplete. The "#" may stand anywhere in the first cell, quoted or not.
        if (texts.value(0).contains(u'#'))
            continue;
        if (texts.size() < 2) {
            // The row's text is put together from the converted cells, so a lone 007 is reported
            // as 7.
            result.unusableRows.append(
                {texts.join(u','), QStringLiteral("Ligne incomplète : une clé et une valeur sont attendues")});
            continue;
        }
        result.entries.append({texts[0], texts[1]});
    }
    return result;
}

QStringList AdvancedRAICsv::unusableRowLines(const AdvancedRAICsvImport& result, const QString& treatmentErrorText)
{
    QStringList lines;
    for (const auto& row : result.unusableRows) {
        lines.append(row.error);
        lines.append(treatmentErrorText + u' ' + row.rowText);
    }
    return lines;
}

} // namespace halix
