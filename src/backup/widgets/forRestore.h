#pragma once

#include "backup/Snapshots.h"

#include <QDialog>
#include <QHash>
#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;
class SnapshotService;
class UserMessages;

// "Restore…": the snapshots of the Backups folder, newest first, with what each holds; a chosen one is
// put back after a question, and the program takes in the files it brought back.
class forRestore : public QDialog {
    Q_OBJECT
public:
    struct Services {
        SnapshotService& snapshots;
        UserMessages& messages;
        std::function<void(SnapshotParts)> reload; // the program reads the restored kinds of data again
    };
    explicit forRestore(Services services, QWidget* parent = nullptr);

    // Fills the list.
    void Form_Load();

    // "2,000 songs, 12 favourites" and the like; the problem of a damaged one.
    static QString holdsText(const SnapshotInfo& info);
    static QString takenText(const QDateTime& taken);

    QLabel* lblHint;
    QTreeWidget* lstSnapshots;
    QPushButton* cmdRestore;
    QPushButton* cmdClose;

private slots:
    void lstSnapshots_Click();
    void cmdRestore_Click();

private:
    const SnapshotInfo* selected() const;

    Services m_s;
    QList<SnapshotInfo> m_list;
    QHash<QString, QString> m_foundDamaged; // found by a restore that read every file
};
