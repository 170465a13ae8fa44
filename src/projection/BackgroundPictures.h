#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

// The picture store of the projection backgrounds: the pictures in the program data folder.
namespace BackgroundPictures {

// Every picture file of the folder, by name: ".jpg", ".gif", ".bmp" (the endings older copies stored) and
// ".jpeg", ".png" (what phones and screenshots give), in any letter case.
QStringList PictureFiles(const QString& folder);
// The filter of the import's file dialog.
QString ImportFilter();

// "Import Images": the picture's place in the data folder. A picture of the same name already there is kept
// (never overwritten) and used. Empty when the copy fails; reason, when given, then says why.
QString ImportBackgroundImage(const QString& chosen, const QString& dataFolder, QString* reason = nullptr);

// What an import of several chosen files did: the pictures now in the data folder, in the order chosen, and
// one line per file left out, naming it and saying why.
struct ImportOutcome {
    QStringList imported;
    QStringList refused;
};
// Imports every chosen file that problemOf finds nothing wrong with (problemOf gives the reason a file is
// no usable picture, empty when it is one).
ImportOutcome ImportBackgroundImages(
    const QStringList& chosen, const QString& dataFolder, const std::function<QString(const QString& path)>& problemOf);
// What the operator is told after an import; empty when one picture came in and nothing was left out.
QString ImportReport(const ImportOutcome& outcome);

// A JPEG file whose data stops before its end marker: a copy cut short (a download or a card pulled
// too soon). Decoders show such a file with a grey or smeared lower part instead of refusing it.
bool JpegCutShort(const QByteArray& bytes);

// How a picture of another shape than the screen covers it.
enum class PictureFit {
    Fill, // scaled to cover the whole screen, the overhang cut off evenly on both sides
    Fit, // scaled to lie wholly on the screen, the background colour in the bands beside it
    Stretch, // pulled to the screen's shape
};
// The stored words: "Fill", "Fit", "Stretch"; anything else reads as Fill.
QString fitText(PictureFit fit);
PictureFit fitFromText(const QString& text);

// Which part of the picture is drawn (source, in picture pixels) and where on the screen (target, in screen
// pixels). Empty rectangles when either size is empty.
struct Placement {
    QRect source;
    QRect target;
    friend bool operator==(const Placement&, const Placement&) = default;
};
Placement PicturePlacement(QSize picture, QSize screen, PictureFit fit);

inline const QString ImportTitle = QStringLiteral("Select background image");
inline const QString RemoveQuestion = QStringLiteral("The selected image will be deleted. Continue?");

} // namespace BackgroundPictures
