// Reads an account configuration document. On a fault, prints the JSON path of the fault and
// the reason and exits 1; otherwise writes the document back to standard output exactly as
// the console would send it and exits 0. A document larger than the console accepts is refused
// as the console refuses it, before it is read.
#include "models/AccountConfig.h"
#include "utils/FreedMemory.h"
#include "utils/Network.h"

#include <QFile>

#include <cstdio>

namespace {

int refuse(const QString& path, const QString& reason)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(path.isEmpty() ? QStringLiteral("(document)") : path),
                 qPrintable(reason));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    halix::FreedMemory::setUp(); // memory is taken and given back as in the console
    if (argc != 2) {
        std::fprintf(stderr, "usage: halix-config-check FILE\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "halix-config-check: cannot read %s: %s\n", argv[1], qPrintable(file.errorString()));
        return 1;
    }
    // A file is measured before any byte is read; what it holds by the read (it may have grown,
    // or be a pipe) is read no further than one byte past the limit.
    const qint64 limit = halix::kMaxJsonAnswerBytes;
    if (file.size() > limit)
        return refuse({}, halix::answerTooLarge(limit));
    const QByteArray bytes = file.read(limit + 1);
    if (bytes.size() > limit)
        return refuse({}, halix::answerTooLarge(limit));
    try {
        const QByteArray out = halix::models::AccountConfig::fromBytes(bytes).toBytes();
        std::fwrite(out.constData(), 1, static_cast<std::size_t>(out.size()), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    } catch (const halix::json::ReadError& e) {
        return refuse(e.path(), e.reason());
    }
}
