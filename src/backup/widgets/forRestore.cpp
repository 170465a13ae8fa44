/*
 * The Restore dialog lists the snapshot zips the Snapshots store holds, showing when each was
 * taken, which action it came before and what it holds, and restores the chosen one after the
 * operator confirms. Form_Load rebuilds m_list and the tree rows in the same order, so selected
 * maps a row index straight to its SnapshotInfo. Pending snapshot writes are awaited before
 * listing and before restoring. A zip that a restore found damaged is remembered in m_foundDamaged
 * while the dialog lives, so every later listing greys it out and keeps Restore disabled for it.
 */
#include "backup/widgets/forRestore.h"

#include "backup/SnapshotService.h"
#include "base/ErrorReport.h"
#include "ui/WidgetHelpers.h"
#include "ui/forWait.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Uses a fixed US English locale, so the digits and separators do not follow the system:
// counted(1200, "song", "songs") gives "1,200 songs", and counted(1, ...) gives "1 song".
QString counted(int n, const QString& one, const QString& many)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(n) + u' ' + (n == 1 ? one : many);
}
} // namespace

forRestore::forRestore(Services services, QWidget* parent)
    : QDialog(parent)
    , m_s(std::move(services))
{
    setObjectName(u"forRestore"_s);
    setWindowTitle(u"Restore"_s);
    setModal(true);
    resize(Twips::toPixels(10500), Twips::toPixels(6000));

    lblHint = named(new QLabel(u"A snapshot of the songs, the calendar or the themes is taken before every change that "
                               "rewrites many files at once. Restoring one puts its files back as they were; the "
                               "present files are kept in a new snapshot first."_s,
                        this),
        u"lblHint"_s);
    lblHint->setWordWrap(true);

    lstSnapshots = named(new QTreeWidget(this), u"lstSnapshots"_s);
    lstSnapshots->setHeaderLabels({u"Taken"_s, u"Before"_s, u"Holds"_s});
    lstSnapshots->setRootIsDecorated(false);
    lstSnapshots->setAllColumnsShowFocus(true);
    lstSnapshots->setSelectionMode(QAbstractItemView::SingleSelection);
    lstSnapshots->header()->setStretchLastSection(true);

    cmdRestore = named(new QPushButton(u"&Restore"_s, this), u"cmdRestore"_s);
    // Restore stays disabled until lstSnapshots_Click finds a selected snapshot that is not
    // damaged.
    cmdRestore->setEnabled(false);
    cmdClose = named(new QPushButton(u"&Close"_s, this), u"cmdClose"_s);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdRestore);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHint);
    layout->addWidget(lstSnapshots, 1);
    layout->addLayout(buttons);

    connect(lstSnapshots, &QTreeWidget::itemSelectionChanged, this, &forRestore::lstSnapshots_Click);
    // A double-click runs the same checks as the button, so it does nothing on a damaged row or on
    // the placeholder row.
    connect(lstSnapshots, &QTreeWidget::itemDoubleClicked, this, &forRestore::cmdRestore_Click);
    connect(cmdRestore, &QPushButton::clicked, this, &forRestore::cmdRestore_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

QString forRestore::takenText(const QDateTime& taken)
{
    // Uses a twelve-hour clock with an AM/PM marker, and puts the month before the day.
    return taken.toString(u"ddd MM/dd/yyyy h:mm:ss AP"_s);
}

QString forRestore::holdsText(const SnapshotInfo& info)
{
    // A damaged snapshot shows only its problem and no counts.
    if (info.damaged)
        return u"Damaged: "_s + info.problem;
    QStringList parts;
    // Only the kinds the snapshot holds are named, joined by "; ". For example, Calendar and
    // Themes with 3 events and 1 theme gives "3 calendar events; 1 theme".
    if (info.parts.testFlag(SnapshotPart::Songs))
        parts << counted(info.songs, u"song"_s, u"songs"_s) + u" with their hymnal numbers, "_s
                + counted(info.favourites, u"favourite"_s, u"favourites"_s);
    if (info.parts.testFlag(SnapshotPart::Calendar))
        parts << counted(info.events, u"calendar event"_s, u"calendar events"_s);
    if (info.parts.testFlag(SnapshotPart::Themes))
        parts << counted(info.themes, u"theme"_s, u"themes"_s);
    return parts.join(u"; "_s);
}

void forRestore::Form_Load()
{
    // Waits so that a snapshot still being written already shows up in the list.
    m_s.snapshots.waitForWrites();
    m_list = m_s.snapshots.store().list();
    lstSnapshots->clear();
    for (SnapshotInfo& info : m_list) {
        // Damage found by an earlier restore overrides what list reported for that file.
        if (const auto found = m_foundDamaged.constFind(info.fileName); found != m_foundDamaged.constEnd()) {
            info.damaged = true;
            info.problem = found.value();
        }
        auto* item = new QTreeWidgetItem(
            lstSnapshots, {takenText(info.taken), Snapshots::describe(info.action, info.detail), holdsText(info)});
        item->setToolTip(2, info.fileName);
        if (info.damaged)
            for (int c = 0; c < 3; ++c)
                item->setForeground(c, palette().color(QPalette::Disabled, QPalette::Text));
    }
    // Only Taken and Before are sized to their contents; Holds stretches as the last section.
    for (int c = 0; c < 2; ++c)
        lstSnapshots->resizeColumnToContents(c);
    if (m_list.isEmpty()) {
        // The placeholder row has no flags, so it cannot be selected; with m_list empty, selected
        // would return null for it anyway.
        auto* item = new QTreeWidgetItem(lstSnapshots, {u"No snapshot has been taken yet."_s});
        item->setFlags(Qt::NoItemFlags);
    }
    // Refreshes the Restore button, because clear dropped the selection.
    lstSnapshots_Click();
}

const SnapshotInfo* forRestore::selected() const
{
    // The current item must also be selected, because a current item can remain after its
    // selection is cleared. A row beyond m_list, such as the placeholder, gives null.
    const int row = lstSnapshots->currentItem() && lstSnapshots->currentItem()->isSelected()
        ? lstSnapshots->indexOfTopLevelItem(lstSnapshots->currentItem())
        : -1;
    return row >= 0 && row < m_list.size() ? &m_list[row] : nullptr;
}

void forRestore::lstSnapshots_Click()
{
    const SnapshotInfo* info = selected();
    cmdRestore->setEnabled(info && !info->damaged);
}

void forRestore::cmdRestore_Click()
{
    const SnapshotInfo* info = selected();
    if (!info || info->damaged)
        return;
    // Copied so that its values stay fixed through the message box, the restore and the reload.
    const SnapshotInfo chosen = *info;
    if (m_s.messages.show(UserMessages::Icon::Question,
            u"Restore the snapshot taken "_s + takenText(chosen.taken) + u" before "_s
                + Snapshots::describe(chosen.action, chosen.detail) + u"?\r\n\r\nIt puts back "_s + holdsText(chosen)
                + u" as they were then. The present files are kept in a new snapshot first."_s,
            UserMessages::Buttons::YesNo)
        != UserMessages::Yes)
        return;
    m_s.snapshots.waitForWrites();
    Snapshots::RestoreResult result;
    {
        // The wait window serves as the restore's Progress. The scope closes it before any result
        // message appears.
        forWait wait(this);
        wait.show();
        result = m_s.snapshots.store().restore(chosen.fileName, wait);
        wait.close();
    }
    // Reloads only the restored kinds, and only when files were actually replaced.
    if (result.changed && m_s.reload)
        m_s.reload(result.parts);
    if (result.damaged)
        m_foundDamaged.insert(chosen.fileName, result.problem);
    m_s.messages.show(
        result.complete ? UserMessages::Icon::Information : UserMessages::Icon::Exclamation, result.message);
    // Lists again, because the restore saved the present files in a new snapshot.
    Form_Load();
}
