#include "app/MainWindow.h"
#include "state/Container.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Halix"));
    QApplication::setApplicationVersion(QStringLiteral(HALIX_VERSION));

    halix::state::Container container;
    halix::MainWindow window(container);
    window.show();
    return QApplication::exec();
}
