#pragma once

#include <QString>
#include <functional>

class UserMessages;

// The font of one projection label.
struct FontSpec {
    QString name;
    double size = 0; // points
    bool bold = false;
    bool italic = false;
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// The extent of a wrapped text: the widest line and the total height, in twips.
struct TextExtent {
    double width = 0;
    double height = 0;
};

// Wraps a text at word boundaries at the given width (twips; 0 or less: one line per line end) in the given
// font and reports its extent.
// The window passes one built on the real font; tests pass a fake.
using TextMeasure = std::function<TextExtent(const QString& text, const FontSpec& font, double width)>;

// Plain quotes to typographic ones, in the seven steps the projection applies to every title and text.
QString TypographicQuotes(QString text);

// Song parts lose their trailing line ends and the blanks next to line ends.
QString SongPanelCleanup(QString text);

// The largest font size, not above start (the base size), at which the text wrapped at width fits the
// height: measured first at start whatever size font holds, then scaled by the square root of the height
// ratio, then lowered by 1 point at a time.
// A text that is too wide but not too tall (one word longer than the box) keeps start.
// finalExtent receives the text's extent at the returned size.
// A measuring error is reported and ends the fit early with the size reached so far.
double AdjustFontSize(const QString& text, double start, double boxHeight, double boxWidth, FontSpec font,
    const TextMeasure& measure, UserMessages* messages = nullptr, TextExtent* finalExtent = nullptr);
