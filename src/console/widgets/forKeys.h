#pragma once

#include <QRect>
#include <QWidget>

class QPlainTextEdit;

// The Keystrokes window: keys.txt from the program data folder, read-only, beside the console.
class forKeys : public QWidget {
    Q_OBJECT
public:
    static constexpr int WidthTw = 5085;
    static constexpr int HeightTw = 9825;
    static inline const QString KeysFile = QStringLiteral("keys.txt");

    explicit forKeys(QWidget* parent = nullptr);

    QPlainTextEdit* txtKeys;

    // Reads the file; throws VersalumError 53 when it is missing and 62 when it holds no line.
    void Form_Load(const QString& programDataFolder);

    // Left edge beside the console (pixels): to its right, past the abbreviation window when that is
    // open (abbreviationWidth > 0); with one monitor to its left instead.
    static int leftBeside(const QRect& console, int abbreviationWidth, int keysWidth, bool singleMonitorMode);
    // Takes the console's top and height and the left edge above.
    void placeBeside(const QRect& console, int abbreviationWidth, bool singleMonitorMode);

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
};
