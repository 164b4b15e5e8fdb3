#pragma once

#include "components/AppTheme.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace halix::test {

// The console's theme (style, font, palette and style sheet) for the lifetime of the object;
// the application's own comes back afterwards.
class ScopedTheme
{
public:
    ScopedTheme()
        : m_style(QApplication::style()->name()),
          m_font(QApplication::font()),
          m_palette(QApplication::palette()),
          m_sheet(qApp->styleSheet())
    {
        ui::applyTheme(*qApp);
    }
    ~ScopedTheme()
    {
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
        QApplication::setFont(m_font);
        // The console's own style has no name: it stays when it was in effect before.
        if (QStyle* style = QStyleFactory::create(m_style))
            QApplication::setStyle(style);
    }
    ScopedTheme(const ScopedTheme&) = delete;
    ScopedTheme& operator=(const ScopedTheme&) = delete;

private:
    QString m_style;
    QFont m_font;
    QPalette m_palette;
    QString m_sheet;
};

} // namespace halix::test
