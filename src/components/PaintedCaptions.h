#pragma once

#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QTextOption>

namespace halix::ui {

// A widget that paints texts or pictures itself tells where: each text with the font that draws
// it and the room it is drawn in, and each picture's rectangle, so that a text too wide or too
// tall for its room, one painted over, or a picture cropped can be found.
class PaintedCaptions
{
public:
    struct Caption
    {
        QString text;
        QFont font;
        QRectF room; // in the widget's coordinates
        QTextOption option;
        // The painter's scale when the text is drawn: laid out with `font`, then scaled by it.
        double scale = 1;
    };

    virtual ~PaintedCaptions() = default;
    virtual QList<Caption> paintedCaptions() const = 0;
    // Marks painted above the captions (in the widget's coordinates): none may cross a
    // caption's text.
    virtual QList<QRectF> paintedCovers() const { return {}; }
    // The rectangles that pictures are painted in (in the widget's coordinates): each must lie
    // in the part of the widget that is shown.
    virtual QList<QRectF> paintedPictures() const { return {}; }
};

} // namespace halix::ui
