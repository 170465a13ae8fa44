/*
 * A dialog that lists the installed Bible translations in a read-only five-column table and lets
 * the user import, remove and reorder them through BibleTranslations. Each change that succeeds
 * refills the table with fillTable, which keeps the selection by abbreviation, and then emits
 * translationsChanged. Table row numbers are used as indexes into m_translations.entries(), so the
 * rows must be filled in that order. ScriptureNavigation supplies the Bible for an import and is
 * moved off a translation before that translation is removed.
 */
#include "scripture/widgets/forTranslations.h"

#include "scripture/BibleTranslations.h"
#include "scripture/ScriptureNavigation.h"
#include "scripture/TranslationImport.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

forTranslations::forTranslations(BibleTranslations& translations, ScriptureNavigation& navigation, QWidget* parent)
    : QDialog(parent)
    , m_translations(translations)
    , m_navigation(navigation)
{
    setObjectName(u"forTranslations"_s);
    setWindowTitle(u"Bible Translations"_s);
    resize(760, 380);

    // The table starts with no rows and five columns, one for each header label and each cell that
    // fillTable builds.
    grdTranslations = new QTableWidget(0, 5, this);
    grdTranslations->setObjectName(u"grdTranslations"_s);
    grdTranslations->setHorizontalHeaderLabels(
        {u"Name"_s, u"Abbreviation"_s, u"Language"_s, u"Verses"_s, u"Licence"_s});
    grdTranslations->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdTranslations->setSelectionMode(QAbstractItemView::SingleSelection);
    // The cells are for display only: every change goes through the buttons.
    grdTranslations->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTranslations->verticalHeader()->hide();
    grdTranslations->horizontalHeader()->setStretchLastSection(true);
    grdTranslations->setWordWrap(false);

    // Each button is parented to the dialog, so Qt deletes it along with the dialog.
    const auto button = [this](const QString& name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        return b;
    };
    cmdImportFile = button(u"cmdImportFile"_s, u"&Import File ..."_s);
    cmdImportFolder = button(u"cmdImportFolder"_s, u"Import &Folder ..."_s);
    cmdRemove = button(u"cmdRemove"_s, u"&Remove"_s);
    cmdUp = button(u"cmdUp"_s, u"Move &Up"_s);
    cmdDown = button(u"cmdDown"_s, u"Move &Down"_s);
    cmdClose = button(u"cmdClose"_s, u"&Close"_s);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(u"lblStatus"_s);
    lblStatus->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    // The five action buttons sit on the left; the stretch pushes Close to the far right.
    for (QPushButton* b : {cmdImportFile, cmdImportFolder, cmdRemove, cmdUp, cmdDown})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdTranslations);
    layout->addWidget(lblStatus);
    layout->addLayout(buttons);

    connect(cmdImportFile, &QPushButton::clicked, this, [this] { importInteractive(false); });
    connect(cmdImportFolder, &QPushButton::clicked, this, [this] { importInteractive(true); });
    // Nothing happens when no row is selected or the user does not answer Yes. A failure is shown
    // in the status label, not in a message box.
    connect(cmdRemove, &QPushButton::clicked, this, [this] {
        const QString abbreviation = selectedAbbreviation();
        if (abbreviation.isEmpty())
            return;
        if (QMessageBox::question(
                this, windowTitle(), u"Remove "_s + abbreviation + u"? Its file is kept in the \"Removed\" folder."_s)
            != QMessageBox::Yes)
            return;
        QString error;
        if (!removeSelected(&error))
            lblStatus->setText(error);
    });
    connect(cmdUp, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(cmdDown, &QPushButton::clicked, this, [this] { moveSelected(1); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    // Remove is disabled when there is no current row and for built-in entries. The bounds check
    // keeps a row without a matching entry from indexing past entries().
    connect(grdTranslations, &QTableWidget::itemSelectionChanged, this, [this] {
        const int row = grdTranslations->currentRow();
        const bool builtIn = row >= 0 && size_t(row) < m_translations.entries().size()
            && m_translations.entries()[size_t(row)].builtIn;
        cmdRemove->setEnabled(row >= 0 && !builtIn);
    });
    // The table is filled after the selection handler is connected, so the selectRow call inside
    // fillTable already sets the Remove button's state for the first row.
    fillTable();
}

void forTranslations::fillTable()
{
    // The abbreviation is read before setRowCount(0), which drops the rows and with them the
    // current row.
    const QString keep = selectedAbbreviation();
    grdTranslations->setRowCount(0);
    for (const BibleTranslations::Entry& entry : m_translations.entries()) {
        const int row = grdTranslations->rowCount();
        grdTranslations->insertRow(row);
        const TranslationHeader& h = entry.header;
        const QStringList cells {h.name, h.abbreviation, h.language, QString::number(h.verses), h.licence};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setToolTip(cells[c]);
            grdTranslations->setItem(row, c, item);
        }
    }
    // Columns are first sized to their contents, then the name column is capped at 220 pixels. A
    // long name is cut short in the cell but stays whole in its tooltip.
    grdTranslations->resizeColumnsToContents();
    grdTranslations->setColumnWidth(0, std::min(grdTranslations->columnWidth(0), 220));
    // The kept translation is selected again at its current index. When indexOf gives a negative
    // index, for example after that translation was removed or on the first fill, the first row is
    // selected.
    const int at = m_translations.indexOf(keep);
    grdTranslations->selectRow(at >= 0 ? at : 0);
    // The label is set only when there are problems; otherwise it keeps whatever text it had.
    if (!m_translations.problems().isEmpty())
        lblStatus->setText(u"Left out: "_s + m_translations.problems().join(u"; "_s));
}

QString forTranslations::selectedAbbreviation() const
{
    // The current row is mapped straight to an entry, which depends on fillTable adding the rows
    // in entries() order.
    const int row = grdTranslations->currentRow();
    if (row < 0 || size_t(row) >= m_translations.entries().size())
        return {};
    return m_translations.entries()[size_t(row)].header.abbreviation;
}

bool forTranslations::importPath(const QString& path, const QString& abbreviation, QString* error)
{
    TranslationHeader meta;
    meta.abbreviation = abbreviation;
    // The wait cursor covers both the read and the install. It is restored before the early
    // return, so it is restored on failure too.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::optional<QByteArray> bytes = TranslationImport::read(path, m_navigation.bible(), meta, error);
    // install runs only when read produced bytes, so an error from read is not overwritten.
    const bool installed = bytes && m_translations.install(*bytes, error);
    QApplication::restoreOverrideCursor();
    if (!installed)
        return false;
    fillTable();
    emit translationsChanged();
    return true;
}

void forTranslations::importInteractive(bool folder)
{
    // The folder choice picks a directory of USFM books; otherwise a single file is picked,
    // filtered by its extension.
    const QString path = folder ? QFileDialog::getExistingDirectory(this, u"Folder of USFM Books"_s)
                                : QFileDialog::getOpenFileName(this, u"Import a Translation"_s, QString(),
                                    u"Bible files (*.xml *.osis *.usfm *.sfm *.zip);;All files (*)"_s);
    if (path.isEmpty())
        return;
    bool ok = false;
    // The suggested abbreviation is the file's name up to its last dot, cut to 12 characters. For
    // example, "MyBible.v2.xml" suggests "MyBible.v2". The answer is trimmed, and cancelling or
    // leaving it blank aborts the import.
    const QString abbreviation
        = QInputDialog::getText(this, windowTitle(), u"Abbreviation shown in the drop-down (letters and digits):"_s,
            QLineEdit::Normal, QFileInfo(path).completeBaseName().left(12), &ok)
              .trimmed();
    if (!ok || abbreviation.isEmpty())
        return;
    // The Replace question is asked only when the abbreviation already has an entry; any answer
    // but Yes aborts.
    if (m_translations.entry(abbreviation)
        && QMessageBox::question(
               this, windowTitle(), abbreviation + u" is installed already. Replace it with this file?"_s)
            != QMessageBox::Yes)
        return;
    QString error;
    if (importPath(path, abbreviation, &error))
        lblStatus->setText(abbreviation + u" is installed."_s);
    else
        QMessageBox::warning(this, windowTitle(), u"The translation was not imported.\n\n"_s + error);
}

bool forTranslations::removeSelected(QString* error)
{
    const QString abbreviation = selectedAbbreviation();
    if (abbreviation.isEmpty())
        return false;
    // The panel leaves a translation before its file goes.
    if (m_navigation.translation().compare(abbreviation, Qt::CaseInsensitive) == 0)
        m_navigation.setTranslation(BibleTranslations::KjvAbbreviation);
    // Both comparisons ignore case. The second translation is cleared to an empty string instead
    // of being given a fallback.
    if (m_navigation.secondTranslation().compare(abbreviation, Qt::CaseInsensitive) == 0)
        m_navigation.setSecondTranslation(QString());
    // When remove fails, its error is passed back to the caller; the table is not refilled and no
    // signal is emitted.
    if (!m_translations.remove(abbreviation, error))
        return false;
    fillTable();
    emit translationsChanged();
    return true;
}

// A delta of -1 moves the selection up and 1 moves it down. When move returns false, nothing is
// refilled or emitted.
void forTranslations::moveSelected(int delta)
{
    const QString abbreviation = selectedAbbreviation();
    if (abbreviation.isEmpty() || !m_translations.move(abbreviation, delta))
        return;
    fillTable();
    // The moved translation is selected at the index it now has.
    grdTranslations->selectRow(m_translations.indexOf(abbreviation));
    emit translationsChanged();
}
