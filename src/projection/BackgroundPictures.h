#pragma once

#include <QString>
#include <QStringList>

// The picture store of the projection backgrounds: the pictures in the program data folder.
namespace BackgroundPictures {

// Every picture file of the folder, by name: ".jpg", ".gif", ".bmp" (the endings older copies stored) and
// ".jpeg", ".png" (what phones and screenshots give), in any letter case.
QStringList PictureFiles(const QString& folder);
// The filter of the import's file dialog.
QString ImportFilter();

// "Import Images": the picture's place in the data folder. A picture of the same name already there is kept
// (never overwritten) and used. Empty when the copy fails.
QString ImportBackgroundImage(const QString& chosen, const QString& dataFolder);

inline const QString ImportTitle = QStringLiteral("Selete background image");
inline const QString RemoveQuestion = QStringLiteral("The selected image will be deleted. Continue?");

} // namespace BackgroundPictures
