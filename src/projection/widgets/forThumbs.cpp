/*
 * A modal dialog that shows the folder's background pictures and videos as a grid of thumbnails.
 * Every item starts with a grey placeholder. Each picture is decoded by its own worker task under
 * a QFutureWatcher, while one VideoStills object delivers a still for every video. A red crossed
 * placeholder marks a file that gives no image. Clicking an item selects it. Select or a
 * double-click sets m_chosen and accepts the dialog, and Remove deletes the selected file after a
 * Yes and builds the grid again. m_iconsSet counts the icons set, so thumbnailsDone can tell when
 * every item has its image.
 */
#include "projection/widgets/forThumbs.h"

#include "base/ErrorReport.h"
#include "base/Twips.h"
#include "projection/BackgroundPictures.h"
#include "projection/media/MediaSlides.h"
#include "projection/media/widgets/VideoStills.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace {
// Decodes only as much of the file as the thumbnail needs: a 20-megapixel photo costs a fraction of a full
// decode. A null image means the file is no readable picture. On a scaled screen the thumbnail has the real
// pixels of its cell (ratio), so it is as sharp as the screen.
QImage makeThumbnail(const QString& path, double ratio)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // When the size cannot be read in advance, the picture is decoded at full size.
    const QSize size = reader.size();
    if (size.isValid())
        reader.setScaledSize(size.scaled(
            qRound(forThumbs::ThumbWidth * ratio), qRound(forThumbs::ThumbHeight * ratio), Qt::KeepAspectRatio));
    QImage image = reader.read();
    // The ratio makes the image take exactly the cell's logical size when drawn.
    image.setDevicePixelRatio(ratio);
    return image;
}

QIcon placeholder(bool broken, double ratio)
{
    // The pixmap has the cell's physical pixels, while drawing below uses logical coordinates.
    QPixmap pixmap(QSize(forThumbs::ThumbWidth, forThumbs::ThumbHeight) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(broken ? QColor(90, 40, 40) : QColor(70, 70, 70));
    if (broken) {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(230, 120, 120), 3));
        const int w = forThumbs::ThumbWidth, h = forThumbs::ThumbHeight;
        // The cross runs 20 pixels in from the sides and 15 from the top and bottom.
        painter.drawLine(20, 15, w - 20, h - 15);
        painter.drawLine(20, h - 15, w - 20, 15);
    }
    return QIcon(pixmap);
}
} // namespace

forThumbs::forThumbs(const QString& folder, UserMessages& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_folder(folder)
    , m_messages(messages)
{
    setObjectName(u"forThumbs"_s);
    setWindowTitle(u"Thumbnails"_s);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    ThumbsCtl1 = new QListWidget(this);
    ThumbsCtl1->setObjectName(u"ThumbsCtl1"_s);
    ThumbsCtl1->setViewMode(QListView::IconMode);
    ThumbsCtl1->setIconSize(QSize(ThumbWidth, ThumbHeight));
    ThumbsCtl1->setResizeMode(QListView::Adjust);
    ThumbsCtl1->setMovement(QListView::Static);
    ThumbsCtl1->setUniformItemSizes(true);
    ThumbsCtl1->setWordWrap(true);
    ThumbsCtl1->setMinimumSize(Twips::toPixels(10215), Twips::toPixels(5055));
    row->addWidget(ThumbsCtl1, 1);
    auto* buttons = new QVBoxLayout;
    cmdSelect = new QPushButton(u"&Select"_s, this);
    cmdSelect->setObjectName(u"cmdSelect"_s);
    cmdRemove = new QPushButton(u"&Remove"_s, this);
    cmdRemove->setObjectName(u"cmdRemove"_s);
    cmdCancel = new QPushButton(u"&Cancel"_s, this);
    cmdCancel->setObjectName(u"cmdCancel"_s);
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdRemove);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    row->addLayout(buttons);
    layout->addLayout(row);
    auto* name = new QHBoxLayout;
    Label1 = new QLabel(u"File Name:"_s, this);
    Label1->setObjectName(u"Label1"_s);
    Label2 = new QLabel(this);
    Label2->setObjectName(u"Label2"_s);
    name->addWidget(Label1);
    name->addWidget(Label2, 1);
    layout->addLayout(name);
    resize(Twips::toPixels(11895), Twips::toPixels(5715));

    connect(ThumbsCtl1, &QListWidget::itemClicked, this, &forThumbs::ThumbsCtl1_ImageClick);
    connect(ThumbsCtl1, &QListWidget::itemDoubleClicked, this, &forThumbs::ThumbsCtl1_ImageDblClick);
    connect(cmdSelect, &QPushButton::clicked, this, &forThumbs::cmdSelect_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &forThumbs::cmdRemove_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    fillGrid();
}

forThumbs::~forThumbs()
{
    // Stopping the work first keeps any finished handler from running on a dialog being destroyed.
    stopLoading();
}

QString forThumbs::pathOf(const QListWidgetItem* item)
{
    return item ? item->data(Qt::UserRole).toString() : QString();
}

bool forThumbs::thumbnailsDone() const
{
    // Counted where the icon is set: a picture decoded on its thread is not on the screen yet.
    return m_iconsSet == m_loading.size() + m_videos;
}

void forThumbs::stopLoading()
{
    // Pictures still decoding finish on their own; their results are dropped with the watchers.
    for (auto& watcher : m_loading) {
        // The watcher is disconnected so that its finished handler, which holds a raw item
        // pointer, cannot run after ThumbsCtl1->clear() deletes the items.
        disconnect(watcher.get(), nullptr, this, nullptr);
        watcher->waitForFinished();
    }
    m_loading.clear();
    // Deleting VideoStills discards its pending stills along with its ready callback.
    delete m_stills; // a still still coming is dropped with it
    m_stills = nullptr;
    m_videos = 0;
    m_iconsSet = 0;
}

void forThumbs::fillGrid()
{
    // Loading stops before the items are cleared, and the selection and buttons are reset because
    // the old items are gone.
    stopLoading();
    ThumbsCtl1->clear();
    m_selection.clear();
    Label2->clear();
    cmdSelect->setEnabled(false);
    cmdRemove->setEnabled(false);
    const double ratio = ThumbsCtl1->devicePixelRatioF();
    const QIcon waiting = placeholder(false, ratio);
    for (const QString& path : BackgroundPictures::PictureFiles(m_folder)) {
        auto* item = new QListWidgetItem(waiting, QFileInfo(path).fileName(), ThumbsCtl1);
        item->setData(Qt::UserRole, path);
        item->setToolTip(QDir::toNativeSeparators(path));
        if (MediaSlides::isVideo(path)) {
            // A single VideoStills serves every video; it is made on the first one.
            if (!m_stills) {
                // A frame at the screen's real pixels, as the pictures' thumbnails.
                m_stills = new VideoStills(QSize(ThumbWidth, ThumbHeight) * ratio, this);
                m_stills->ready = [this, ratio](const QString& file, QImage still) {
                    still.setDevicePixelRatio(ratio);
                    // Rows are matched by path, so every row showing that file gets the still,
                    // while the counter goes up once for each still.
                    for (int row = 0; row < ThumbsCtl1->count(); ++row) {
                        QListWidgetItem* shown = ThumbsCtl1->item(row);
                        if (pathOf(shown) == file)
                            shown->setIcon(
                                still.isNull() ? placeholder(true, ratio) : QIcon(QPixmap::fromImage(still)));
                    }
                    ++m_iconsSet;
                };
            }
            m_stills->add(path);
            ++m_videos;
            // Videos get no watcher; their icon arrives through the ready callback.
            continue;
        }
        auto watcher = std::make_unique<QFutureWatcher<QImage>>();
        QFutureWatcher<QImage>* raw = watcher.get();
        // The watcher is owned by m_loading, so the lambda captures the raw pointer.
        connect(raw, &QFutureWatcher<QImage>::finished, this, [this, raw, item, ratio] {
            const QImage image = raw->result();
            item->setIcon(image.isNull() ? placeholder(true, ratio) : QIcon(QPixmap::fromImage(image)));
            ++m_iconsSet;
        });
        raw->setFuture(QtConcurrent::run(makeThumbnail, path, ratio));
        m_loading.push_back(std::move(watcher));
    }
}

void forThumbs::ThumbsCtl1_ImageClick(QListWidgetItem* item)
{
    m_selection = pathOf(item);
    // An item without a path leaves both buttons disabled.
    cmdSelect->setEnabled(!m_selection.isEmpty());
    cmdRemove->setEnabled(!m_selection.isEmpty());
    Label2->setText(QFileInfo(m_selection).fileName().trimmed());
}

void forThumbs::ThumbsCtl1_ImageDblClick(QListWidgetItem* item)
{
    m_chosen = pathOf(item);
    // A double-click chooses the item directly, without going through the selection.
    accept();
}

void forThumbs::cmdSelect_Click()
{
    m_chosen = m_selection;
    accept();
}

void forThumbs::cmdRemove_Click()
{
    if (m_selection.isEmpty())
        return;
    if (m_messages.show(UserMessages::Icon::Question, BackgroundPictures::RemoveQuestion, UserMessages::Buttons::YesNo)
        != UserMessages::Yes)
        return;
    QFile::remove(m_selection);
    // The grid is listed again from the folder, which also clears the selection.
    fillGrid();
}
