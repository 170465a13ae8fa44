#pragma once

#include <QDialog>
#include <QFutureWatcher>
#include <QImage>
#include <memory>
#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class UserMessages;
class VideoStills;

// The background picker: one thumbnail per picture of the data folder. Thumbnails are made off the window
// thread, so a folder of large photos opens at once and fills in; a file that is no picture shows as a
// broken thumbnail with its name. A video shows one of its frames, taken by the media backend after the grid
// is up (a placeholder until then).
class forThumbs : public QDialog {
    Q_OBJECT
public:
    forThumbs(const QString& folder, UserMessages& messages, QWidget* parent = nullptr);
    ~forThumbs() override;

    // The chosen picture's path after "&Select" or a double click; empty otherwise.
    QString chosen() const { return m_chosen; }
    // The picture's path shown by a thumbnail.
    static QString pathOf(const QListWidgetItem* item);
    // Every thumbnail has been made and set in the grid (tests wait for it).
    bool thumbnailsDone() const;

    static constexpr int ThumbWidth = 160;
    static constexpr int ThumbHeight = 90;

    QListWidget* ThumbsCtl1;
    QPushButton* cmdSelect;
    QPushButton* cmdRemove;
    QPushButton* cmdCancel;
    QLabel* Label1;
    QLabel* Label2;

private slots:
    void ThumbsCtl1_ImageClick(QListWidgetItem* item);
    void ThumbsCtl1_ImageDblClick(QListWidgetItem* item);
    void cmdSelect_Click();
    void cmdRemove_Click();

private:
    // Clear and ScanPath: one thumbnail per picture file, made in the background.
    void fillGrid();
    void stopLoading();

    QString m_folder;
    UserMessages& m_messages;
    QString m_selection;
    QString m_chosen;
    std::vector<std::unique_ptr<QFutureWatcher<QImage>>> m_loading;
    std::size_t m_iconsSet = 0; // thumbnails that reached the grid
    std::size_t m_videos = 0;
    VideoStills* m_stills = nullptr; // made for the first video
};
