#pragma once

#include "service/ServiceConsole.h"
#include "service/ServiceOrder.h"

#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;
class QPoint;
class QLineEdit;
class QListWidget;
class QPushButton;
class ScreenSettings;
class ServiceMiniature;
class SettingsStore;
class UserMessages;
class forProjection;
struct ProjectionState;

// "Service Order": the running order of a service beside the console. Next and Back show the parts of the
// items one after another through the console's own panels; the window keeps the order in a ".vso" file
// of the "Services" folder, saved after every change, and shows a miniature of the screen now and of the
// next step.
class forService : public QWidget {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Service Order");
    static inline const QString EndNote = QStringLiteral("End of the service order");
    static inline const QString RotationNote = QStringLiteral("The rotation starts");

    struct Services {
        ServiceConsole& console;
        SettingsStore& store;
        UserMessages& messages;
        QString programDataFolder;
        std::function<QString()> today; // "yyyy-MM-dd", for the names of new files
        // The projection as it is now, for the miniatures; null while it is not loaded.
        std::function<const forProjection*()> projection {};
        ScreenSettings* screen = nullptr;
        const ProjectionState* projectionState = nullptr;
        // A PDF page or a picture as the projection would show it, scaled to the size given; a null image when
        // it cannot be read.
        std::function<QImage(const SlideRef& slide, const QSize& size)> slideImage {};
        // The picture of the slide on the screen now; a null image when no slide is shown.
        std::function<QImage()> slideShown {};
    };

    explicit forService(Services services, QWidget* parent = nullptr);
    ~forService() override;

    ServiceOrder& order() { return m_order; }
    QString fileName() const { return m_file; }

    // --- the file. Every change is saved at once, so nothing typed is lost.
    // The order of the last session ("Last Service Order"), else an empty one.
    void openMostRecent();
    bool openFile(const QString& path);
    // An empty order; its file ("Service <date>.vso") is written with the first item.
    void newService();
    bool saveAs(const QString& path);

    // --- items
    void addItem(ServiceItem item);
    // The song on the song panel, the verse selected on the scripture panel.
    void addCurrentSong();
    void addCurrentVerse();
    void deleteItem(int index);
    void moveItem(int from, int to);
    // The edit box: a song's parts order, a scripture reference, a notice's text, a display text's title.
    // False when refused.
    bool editItem(int index, const QString& text);
    // A display text: its title and body; an empty title and body are refused.
    bool addText(const QString& title, const QString& body);
    bool setText(int index, const QString& title, const QString& body);
    // A PDF, a picture or a folder of pictures, chosen in a file dialog or given.
    void addMedia(ServiceItem::Kind kind, const QString& path);
    // The library or the Bible changed: songs deleted or renamed show as missing.
    void resolveAgain();
    // A song renamed in the library: its items take the new title, and the file is saved with it.
    void songRenamed(const QString& from, const QString& to);

    // --- going through the service
    bool stepNext();
    bool stepPrevious();
    // A click on an item: it becomes current on its console panel, nothing shown yet.
    void chooseItem(int index);

    // The projection changed or was rebuilt: the miniatures follow as soon as the window thread is free.
    void projectionChanged();
    // Lays out and paints both miniatures now.
    void refreshMiniatures();
    // The list and the parts box in the interface font size, as the console's lists (never smaller than now).
    void setBoxFontSize(int points);

    static constexpr int StepNextKey = Qt::Key_PageDown;
    static constexpr int StepBackKey = Qt::Key_PageUp;

    QListWidget* lstItems;
    QLabel* lblFile;
    QLabel* lblEdit;
    QLineEdit* txtEdit;
    QPushButton* cmdNew;
    QPushButton* cmdOpen;
    QPushButton* cmdSaveAs;
    QPushButton* cmdAddSong;
    QPushButton* cmdAddVerse;
    QPushButton* cmdAddNotice;
    QPushButton* cmdAddText;
    QPushButton* cmdEditText; // beside the edit box while a display text is chosen
    QPushButton* cmdAddEvents;
    QPushButton* cmdAddVerses;
    QPushButton* cmdAddPdf;
    QPushButton* cmdAddPictures;
    QPushButton* cmdDelete;
    QPushButton* cmdUp;
    QPushButton* cmdDown;
    QPushButton* cmdPrevious;
    QPushButton* cmdNext;
    QLabel* lblNow;
    QLabel* lblNext;
    ServiceMiniature* picNow;
    ServiceMiniature* picNext;

signals:
    void closed();

private slots:
    void lstItems_Click();
    void lstItems_DblClick();
    // A dragged item dropped on another row takes that row's place.
    void lstItems_Drop(const QPoint& at);
    void txtEdit_Enter();
    void cmdNew_Click();
    void cmdOpen_Click();
    void cmdSaveAs_Click();
    void cmdAddNotice_Click();
    void cmdAddText_Click();
    void cmdEditText_Click();
    void cmdAddPdf_Click();
    void cmdAddPictures_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void changed(); // saves and refreshes the list
    bool save();
    void fillList();
    void showEditBox();
    void showStep(ServicePosition step);
    QString rowText(int index) const;
    QString defaultFile() const;
    // The title and body of a display text, asked in a small dialog; false when cancelled.
    bool askText(const QString& caption, QString& title, QString& body);

    Services m_services;
    ServiceOrder m_order;
    QString m_file;
    QTimer m_refresh; // coalesces projection changes into one miniature update
    bool m_filling = false;
    QString m_nextKey; // the last "Next" laid out: a change that leaves the next step alone costs no layout
};
