#pragma once

#include <QDialog>

class BibleTranslations;
class QLabel;
class QPushButton;
class QTableWidget;
class ScriptureNavigation;
class modBible;

// "Bible Translations": the installed translations (name, abbreviation, language, verses, licence), in the
// order the scripture panel offers them; import of a church's own file, removal (into a snapshot folder)
// and the order.
class forTranslations : public QDialog {
    Q_OBJECT
public:
    forTranslations(BibleTranslations& translations, ScriptureNavigation& navigation, QWidget* parent = nullptr);

    QTableWidget* grdTranslations;
    QPushButton* cmdImportFile;
    QPushButton* cmdImportFolder;
    QPushButton* cmdRemove;
    QPushButton* cmdUp;
    QPushButton* cmdDown;
    QPushButton* cmdClose;
    QLabel* lblStatus;

    // Imports a file or folder under the abbreviation ("" takes the input's own); false and why on failure,
    // with everything installed left as it was.
    bool importPath(const QString& path, const QString& abbreviation, QString* error = nullptr);
    // Removes the selected translation; the panel falls back to the King James text when it was chosen.
    bool removeSelected(QString* error = nullptr);
    void moveSelected(int delta);
    void fillTable();

signals:
    // The list changed: the scripture panel fills its drop-downs again.
    void translationsChanged();

private:
    void importInteractive(bool folder);
    QString selectedAbbreviation() const;

    BibleTranslations& m_translations;
    ScriptureNavigation& m_navigation;
};
