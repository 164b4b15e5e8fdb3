/*
 * Builds a 1280 by 800 window around an empty centred label and keeps the container by reference,
 * so the container must outlive it.
 */
#include "app/MainWindow.h"

#include "state/Container.h"

#include <QLabel>

namespace halix {

MainWindow::MainWindow(state::Container& container, QWidget* parent) : QMainWindow(parent), m_container(container)
{
    setWindowTitle(QStringLiteral("Halix"));
    resize(1280, 800);
    auto* placeholder = new QLabel(this);
    placeholder->setAlignment(Qt::AlignCenter);
    setCentralWidget(placeholder);
}

} // namespace halix
