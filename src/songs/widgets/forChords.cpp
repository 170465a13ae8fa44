/*
 * A dialog for editing one song's chord sheet. The constructor loads the saved sheet from the
 * SongManager, or a template built from the song's words when there is none. Each edit of the
 * sheet or the key box rebuilds a read-only preview through the static preview(). Save hands the
 * text to SongManager::SaveChords and closes only when that succeeds. m_start holds the text as
 * opened or last saved, and the overridden reject() compares the editor against it before it lets
 * the dialog close unsaved.
 */
#include "songs/widgets/forChords.h"

#include "base/ErrorReport.h"
#include "songs/Chords.h"
#include "songs/SongManager.h"
#include "ui/WidgetHelpers.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

forChords::forChords(SongManager& manager, UserMessages& messages, int record, const QString& title, QWidget* parent)
    : QDialog(parent)
    , m_manager(manager)
    , m_messages(messages)
    , m_record(record)
    , m_start(manager.chordSheet(record))
{
    setObjectName(u"forChords"_s);
    setWindowTitle(u"Chords - "_s + title.trimmed());
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    auto* hint = named(new QLabel(u"A part begins with {start_of_verse: V1} or {start_of_chorus: C1} and ends with "
                                  "{end_of_verse} or {end_of_chorus}; a chord stands in brackets before its "
                                  "syllable: [G]Amazing [D/F#]grace. {key: G} names the key they are written in."_s,
                           this),
        u"lblHint"_s);
    hint->setWordWrap(true);
    // A song without chords starts from its words: the operator only adds the chords.
    if (m_start.isEmpty())
        m_start = manager.chordTemplate(record);
    // m_start becomes the template itself, so a template left untouched counts as unchanged:
    // closing it asks nothing.
    txtChords = named(new QPlainTextEdit(m_start, this), u"txtChords"_s);
    txtChords->setFont(fixed);
    txtChords->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtShowKey = named(new QLineEdit(this), u"txtShowKey"_s);
    txtShowKey->setMaxLength(4);
    txtShowKey->setToolTip(u"The key to show the chords in below, as the stage shows them; empty: as written."_s);
    txtPreview = named(new QPlainTextEdit(this), u"txtPreview"_s);
    txtPreview->setReadOnly(true);
    txtPreview->setFont(fixed);
    txtPreview->setLineWrapMode(QPlainTextEdit::NoWrap);
    cmdSave = named(new QPushButton(u"&Save"_s, this), u"cmdSave"_s);
    auto* close = named(new QPushButton(u"&Close"_s, this), u"cmdClose"_s);

    auto* keyRow = new QHBoxLayout;
    auto* keyLabel = new QLabel(u"Show in &key:"_s, this);
    keyLabel->setBuddy(txtShowKey);
    keyRow->addWidget(keyLabel);
    keyRow->addWidget(txtShowKey);
    keyRow->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(close);
    auto* panes = new QHBoxLayout;
    panes->addWidget(txtChords, 1);
    auto* right = new QVBoxLayout;
    right->addLayout(keyRow);
    right->addWidget(txtPreview, 1);
    panes->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addLayout(panes, 1);
    layout->addLayout(buttons);
    // Sized in font units, about 130 average characters wide and 32 lines high, because neither
    // pane wraps its lines.
    resize(fontMetrics().averageCharWidth() * 130, fontMetrics().height() * 32);

    // Both the sheet and the key box refresh the preview on every change; the call at the end
    // fills it once before any typing.
    connect(txtChords, &QPlainTextEdit::textChanged, this, &forChords::updatePreview);
    connect(txtShowKey, &QLineEdit::textChanged, this, &forChords::updatePreview);
    connect(cmdSave, &QPushButton::clicked, this, &forChords::cmdSave_Click);
    // Close goes through the overridden reject(), so it asks the same unsaved-changes question as
    // Escape.
    connect(close, &QPushButton::clicked, this, &forChords::reject);
    updatePreview();
}

QString forChords::preview(const QString& sheetText, const QString& key)
{
    // The key is trimmed first, so " G " transposes like "G"; an empty key leaves the chords as
    // written.
    const Chords::Sheet sheet = Chords::transposeSheet(Chords::parseSheet(sheetText), key.trimmed());
    QStringList out;
    // The key line appears only when the sheet names a key, and the capo only when it is nonzero:
    // key G with capo 2 gives "Key: G   Capo 2".
    if (!sheet.key.isEmpty())
        out << u"Key: "_s + sheet.key + (sheet.capo ? u"   Capo "_s + QString::number(sheet.capo) : QString());
    for (const Chords::Part& part : sheet.parts) {
        // An empty line before each part label keeps the parts apart in the preview.
        out << QString() << part.label;
        for (const Chords::Line& line : part.lines) {
            const auto [chords, words] = Chords::above(line);
            // A chord line of only blanks is dropped, so lines without chords show their words
            // alone.
            if (!chords.trimmed().isEmpty())
                out << chords;
            out << words;
        }
    }
    return out.join(u'\n');
}

void forChords::updatePreview()
{
    txtPreview->setPlainText(preview(txtChords->toPlainText(), txtShowKey->text()));
}

void forChords::cmdSave_Click()
{
    const QString text = txtChords->toPlainText();
    // When saving fails the dialog stays open and m_start is unchanged, so the typing is still
    // there and closing still asks.
    if (!m_manager.SaveChords(m_record, text))
        return;
    m_start = text;
    accept();
}

void forChords::reject()
{
    // The question is asked only when the text differs from m_start; its default answer is No,
    // which keeps the dialog open.
    if (txtChords->toPlainText() != m_start
        && m_messages.show(UserMessages::Icon::Question, u"Close without saving the changes to the chords?"_s,
               UserMessages::Buttons::YesNoDefaultNo)
            != UserMessages::Yes)
        return;
    QDialog::reject();
}
