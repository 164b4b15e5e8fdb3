// Reads an account configuration document. On a fault, prints the JSON path of the fault and
// the reason and exits 1; otherwise writes the document back to standard output exactly as
// the console would send it and exits 0.
#include "models/AccountConfig.h"

#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: halix-config-check FILE\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "halix-config-check: cannot read %s: %s\n", argv[1], qPrintable(file.errorString()));
        return 1;
    }
    try {
        const QByteArray out = halix::models::AccountConfig::fromBytes(file.readAll()).toBytes();
        std::fwrite(out.constData(), 1, static_cast<std::size_t>(out.size()), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    } catch (const halix::json::ReadError& e) {
        const QString path = e.path().isEmpty() ? QStringLiteral("(document)") : e.path();
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(e.reason()));
        return 1;
    }
}
