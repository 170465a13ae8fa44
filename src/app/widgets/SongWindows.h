#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class DataFolders;
class Progress;
class SettingsStore;
class ScreenSettings;
class UserMessages;
class forControl;
class forSongBookInfo;
class forUpdate;
class modSongBook;
struct InterfaceSettings;
struct MainMenuActions;

// The song manager and the hymnal settings as the console's menu opens them: ShowUpdate,
// ShowUpdateHymnal, ExportAll, and ReturnFromUpdate bringing the console back.
class SongWindows : public QObject {
    Q_OBJECT
public:
    struct Services {
        modSongBook& songs;
        DataFolders& folders;
        SettingsStore& settings;
        ScreenSettings& screens;
        InterfaceSettings& interfaceSettings;
        UserMessages& messages;
        std::function<Progress&()> wait; // forWait for the reload
    };
    explicit SongWindows(Services services, QObject* parent = nullptr);
    ~SongWindows() override;

    // Sets the menu's "&Manage Songs ..." (with Shift: the export) and "Manage H&ymnals ..." items.
    void attach(forControl* console, MainMenuActions& menu);

    void ShowUpdate();
    void ShowUpdateHymnal();
    void ExportAll();
    void ReturnFromUpdate(const QString& chosenTitle, bool bookSettingsChanged);

    forUpdate* manager() const;
    forSongBookInfo* hymnals() const;

signals:
    // A song renamed in the song manager, told when the console comes back with the library read again.
    void songRenamed(const QString& from, const QString& to);

private:
    Services m_s;
    QPointer<forControl> m_console;
    QPointer<forUpdate> m_manager;
    QPointer<forSongBookInfo> m_hymnals;
    QList<std::pair<QString, QString>> m_renamed; // old and new titles, in the order saved
};
