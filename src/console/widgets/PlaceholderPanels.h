#pragma once

#include <QFrame>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class ThemedButton;
class ConsoleShape;

// The scripture panel (picView(1)): its frame, headings and the controls the console switches.
// Navigation itself comes with the scripture work.
class ScripturePlaceholder : public QFrame {
    Q_OBJECT
public:
    explicit ScripturePlaceholder(QWidget* parent);

    QListWidget* lstBook;
    QListWidget* lstChap;
    QListWidget* lstVerse;
    QPlainTextEdit* txtVerse;
    QListWidget* lstCross;
    QListWidget* lstCrossExit;
    QLineEdit* txtInput;
    ThemedButton* cmdScroll[2];
    ThemedButton* cmdUpdate;
    ThemedButton* cmdSHelp;
    ConsoleShape* shpScripture;
};

// The information panel (picView(2)): its frame and the controls the console switches. The message,
// events, verses and prayers displays come with the information work.
class InformationPlaceholder : public QFrame {
    Q_OBJECT
public:
    explicit InformationPlaceholder(QWidget* parent);

    QPlainTextEdit* txtMessage;
    QPlainTextEdit* txtPrayers;
    QListWidget* lstEvents;
    ThemedButton* cmdShowMessage;
    ThemedButton* cmdShowEvents;
    ThemedButton* cmdShowVerses;
    ThemedButton* cmdShowPrayers;
    ThemedButton* cmdHold;
    ThemedButton* cmdSkip;
};
