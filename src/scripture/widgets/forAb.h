#pragma once

#include <QRect>
#include <QWidget>

class QListWidget;

// The book abbreviation help beside the console: the entries of tips.txt, sorted.
class forAb : public QWidget {
    Q_OBJECT
public:
    static inline const QString TipsFile = QStringLiteral("tips.txt");
    static constexpr int WidthTw = 3000;

    explicit forAb(QWidget* parent = nullptr);
    QListWidget* lstAb;

    // Throws VersalumError when tips.txt is missing or has no entries after its "~" line.
    void Form_Load(const QString& programDataFolder);
    // Same top and height as the console; to its right (past the Keystrokes window when that is open,
    // keysWidth > 0), with one monitor to its left.
    static int leftBeside(const QRect& console, int keysWidth, int width, bool singleMonitorMode);
    void placeBeside(const QRect& console, int keysWidth, bool singleMonitorMode);

signals:
    // An entry was clicked: its abbreviation followed by a space.
    void abbreviationChosen(const QString& text);
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
};
