/*
 * Takes apart the multipart/form-data body of a recorded request, so that tests can check its
 * fields and files one by one. The boundary comes from the Content-Type header, and the body is
 * then walked from delimiter to delimiter. A malformed part ends the walk, and the parts read
 * before it are kept.
 */
#include "support/FakeMultipart.h"

#include <QRegularExpression>

namespace halix::test {

namespace {

// A Content-Disposition parameter value: unquoted, with the encoded '"', CR and LF put back.
std::optional<QString> dispositionValue(const QByteArray& disposition, const char* name)
{
    // The parameter must follow the start or a semicolon, so asking for "name" does not match the
    // end of "filename".
    const QRegularExpression pattern(QStringLiteral("(?:^|;)\\s*%1=\"([^\"]*)\"").arg(QLatin1String(name)));
    const auto match = pattern.match(QString::fromUtf8(disposition));
    if (!match.hasMatch())
        return std::nullopt;
    QString value = match.captured(1);
    value.replace(QStringLiteral("%22"), QStringLiteral("\""));
    value.replace(QStringLiteral("%0D"), QStringLiteral("\r"));
    value.replace(QStringLiteral("%0A"), QStringLiteral("\n"));
    return value;
}

} // namespace

QList<FakeFormPart> formParts(const FakeRequest& request)
{
    QList<FakeFormPart> parts;
    const QByteArray contentType = request.header("Content-Type");
    const qsizetype at = contentType.indexOf("boundary=");
    if (!contentType.startsWith("multipart/form-data") || at < 0)
        return parts;
    QByteArray boundary = contentType.mid(at + 9).trimmed();
    if (boundary.startsWith('"') && boundary.endsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray delimiter = "--" + boundary;
    const QByteArray& body = request.body;
    qsizetype start = body.indexOf(delimiter);
    while (start >= 0) {
        start += delimiter.size();
        // Two dashes right after the delimiter mark the end of the body.
        if (body.mid(start, 2) == "--")
            break;
        start += 2; // CRLF after the delimiter
        // The line break before a delimiter belongs to the delimiter, so content that ends with a
        // line break of its own keeps it.
        const qsizetype end = body.indexOf("\r\n" + delimiter, start);
        const qsizetype headEnd = body.indexOf("\r\n\r\n", start);
        // A blank line found beyond the part's end belongs to a later part.
        if (end < 0 || headEnd < 0 || headEnd > end)
            break;
        QByteArray disposition;
        for (const QByteArray& line : body.mid(start, headEnd - start).split('\n')) {
            const QByteArray trimmed = line.trimmed();
            if (trimmed.toLower().startsWith("content-disposition:"))
                disposition = trimmed.mid(20).trimmed();
        }
        FakeFormPart part;
        part.name = dispositionValue(disposition, "name").value_or(QString());
        // Stays unset without a filename parameter, which differs from an empty file name.
        part.fileName = dispositionValue(disposition, "filename");
        part.content = body.mid(headEnd + 4, end - headEnd - 4);
        parts.append(std::move(part));
        // Skips the line break only, so that start is again at a delimiter, as the loop expects.
        start = end + 2;
    }
    return parts;
}

std::optional<FakeFormPart> formPart(const FakeRequest& request, const QString& name)
{
    for (FakeFormPart& part : formParts(request))
        if (part.name == name)
            return std::move(part);
    return std::nullopt;
}

} // namespace halix::test
