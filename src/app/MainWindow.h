#pragma once

#include <QMainWindow>

namespace halix::state {
class Container;
}

namespace halix {

// The console's one window, titled "Halix".
class MainWindow : public QMainWindow
{
public:
    explicit MainWindow(state::Container& container, QWidget* parent = nullptr);

private:
    state::Container& m_container;
};

} // namespace halix
