#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

class QWidget;

// What the heading labels' clicks reach; a missing part makes its click do nothing but empty the clipboard.
struct HeadingActions {
    std::function<QString()> titleHeadText; // the song title heading's caption
    std::function<QString()> selectedTitle;
    std::function<QString()> selectedSongFile; // trailing spaces removed; "" without a song
    std::function<bool(const QString&)> openDocument;
    std::function<QStringList()> allTitles;
    std::function<void()> addSongHistory;
    std::function<QString()> verseReference; // "2 Kings 3:5"
    std::function<void()> addVerseHistory;
    std::function<QString()> verseHistoryText; // oldest first, CR LF after each
    std::function<void()> addVerseToRotation;
};

// The clickable headings above the console's lists: small clipboard and history jobs.
class HeadingLabels : public QObject {
    Q_OBJECT
public:
    HeadingLabels(HeadingActions actions, QObject* parent = nullptr);

    // The index a heading's click runs, by the label's name; -1 for other labels.
    static int indexOf(const QString& labelName);
    // Makes every heading label under the console clickable.
    void attach(QWidget* console);
    void SpecialFunctions(int index);
    HeadingActions& actions() { return m_actions; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HeadingActions m_actions;
    QWidget* m_console = nullptr;
};
