#pragma once

#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QTextOption>

namespace halix::ui {

// A widget that paints texts itself tells where: each text with the font that draws it and
// the room it is drawn in, so that a text too wide or too tall for its room, or one painted
// over, can be found.
class PaintedCaptions
{
public:
    struct Caption
    {
        QString text;
        QFont font;
        QRectF room; // in the widget's coordinates
        QTextOption option;
    };

    virtual ~PaintedCaptions() = default;
    virtual QList<Caption> paintedCaptions() const = 0;
    // Marks painted above the captions (in the widget's coordinates): none may cross a
    // caption's text.
    virtual QList<QRectF> paintedCovers() const { return {}; }
};

} // namespace halix::ui
