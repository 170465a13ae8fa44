#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class SongManager;
class UserMessages;

// "Chords": the chord sheet of one song, typed in ChordPro form, with the chords shown above the words in any
// key as the stage shows them. Save keeps it beside the song's file; the song file itself is never touched.
class forChords : public QDialog {
    Q_OBJECT
public:
    forChords(
        SongManager& manager, UserMessages& messages, int record, const QString& title, QWidget* parent = nullptr);

    // The preview's text: each part's label, then its chords above the words, moved to `key` ("" as written).
    static QString preview(const QString& sheetText, const QString& key);

protected:
    void reject() override;

private:
    void cmdSave_Click();
    void updatePreview();

    SongManager& m_manager;
    UserMessages& m_messages;
    int m_record;
    QString m_start; // the sheet as opened or last saved, to know whether closing loses typing
    QPlainTextEdit* txtChords;
    QLineEdit* txtShowKey;
    QPlainTextEdit* txtPreview;
    QPushButton* cmdSave;
};
