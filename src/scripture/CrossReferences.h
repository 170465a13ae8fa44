#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class modBible;
class ScriptureNavigation;

// Where a cross reference points: canonical book (1 when its abbreviation is unknown), chapter, verse.
struct CrossRefTarget {
    int book = 1;
    int chapter = 0;
    int verse = 0;
};

// The cross-reference list beside the verse lists. Following: the list shows the selected verse's
// references. Viewing: a clicked reference is selected (and projected) while navigation is locked
// and the reference box blinks; clicking the box returns to the starting verse.
class CrossReferences : public QObject {
    Q_OBJECT
public:
    CrossReferences(const modBible& bible, ScriptureNavigation& navigation, QObject* parent = nullptr);

    // Field 0 of a crossref.txt line, and the listed references (every field but the first and the last).
    static std::pair<QString, QStringList> splitLine(const QString& line);
    CrossRefTarget parseReference(const QString& reference) const;

    void FillXRef();
    void SetScriptureLists(const QString& reference);

    void lstCrossClick(int index);
    // Returns true when the focus should go to the right arrow (nothing was projected).
    bool lstCrossExitClick();
    void lstCrossDblClick(int index);
    // One blink step of tmrXRef; only on the scripture panel.
    void tmrXRefTimer();
    // Any key pressed on the console.
    void keyPressed() { CrossRefClicked = false; }

    bool CrossRefFollow = true;
    bool CrossRefClicked = false;
    bool blinkTimerRunning = false; // tmrXRef enabled
    bool blinkSwapped = false; // box shows text colour as background and the reverse
    QString referenceBoxText; // lstCrossExit
    QStringList crossList; // lstCross
    int crossIndex = -1; // selected entry of lstCross

signals:
    void changed();

private:
    const modBible& m_bible;
    ScriptureNavigation& m_navigation;
};
