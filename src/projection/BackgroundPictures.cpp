#include "projection/BackgroundPictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace BackgroundPictures {

QStringList PictureFiles(const QString& folder)
{
    const QStringList patterns {u"*.jpg"_s, u"*.gif"_s, u"*.bmp"_s, u"*.jpeg"_s, u"*.png"_s};
    QDir dir(folder);
    dir.setNameFilters(patterns);
    dir.setFilter(QDir::Files | QDir::Readable);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    QStringList files;
    for (const QFileInfo& info : dir.entryInfoList())
        files << info.absoluteFilePath();
    return files;
}

QString ImportFilter()
{
    return u"Pictures (*.bmp *.jpg *.jpeg *.png *.gif *.BMP *.JPG *.JPEG *.PNG *.GIF)"_s;
}

QString ImportBackgroundImage(const QString& chosen, const QString& dataFolder)
{
    const QFileInfo source(chosen);
    if (!source.isFile())
        return {};
    const QString target = QDir(dataFolder).filePath(source.fileName());
    if (QFileInfo::exists(target))
        return target;
    return QFile::copy(chosen, target) ? target : QString();
}

} // namespace BackgroundPictures
