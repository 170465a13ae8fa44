#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The About box: program and data versions, the program's licence, and the credit the cross references'
// licence asks for.
class forAbout : public QDialog {
    Q_OBJECT
public:
    static inline const QString CrossReferenceCredit = QStringLiteral(
        "Cross references from openbible.info (www.openbible.info/labs/cross-references), licensed under "
        "the Creative Commons Attribution licence (CC BY).");
    static inline const QString LicenceNotice = QStringLiteral(
        "Free software under the GNU General Public License, version 3 or (at your option) any later version; "
        "see the file COPYING. It comes with no warranty.");

    explicit forAbout(QWidget* parent = nullptr);

    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* lblSongbook;
    QLabel* lblCredit;
    QLabel* lblLicence;
    QLabel* lblSize;
    QLabel* lblShow;
    QPushButton* cmdOK;

    // Fills the box and centres it over the owner.
    void Init(QWidget* owner, const QString& title);
    // "Version 8.0.854" from "8.0.854" (missing parts count as 0).
    static QString versionText(const QString& version);
    // The owner's place in pixels: "X:10 Y:20 W:832 H:692".
    static QString sizeText(const QRect& owner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
