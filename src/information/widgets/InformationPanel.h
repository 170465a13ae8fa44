#pragma once

#include "ui/StretchLayout.h"
#include "ui/ThemedButton.h"

#include <QFrame>
#include <functional>
#include <optional>

class InformationDisplay;
class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The information panel (picView(2)): message, events, verses and prayers, and the automatic rotation.
// The logic is InformationDisplay's; the panel hands it the controls' values and applies the states it
// leaves in InformationDisplay::controls.
class InformationPanel : public QFrame {
    Q_OBJECT
public:
    // cboText sits beside the panel's tab button, so it gets its own parent (the panel when null).
    InformationPanel(InformationDisplay& display, QWidget* parent, QWidget* cboTextParent = nullptr);
    ~InformationPanel() override;

    QComboBox* cboText;
    QPlainTextEdit* txtMessage;
    QPlainTextEdit* txtPrayers;
    QListWidget* lstEvents;
    ThemedButton* cmdShowMessage;
    ThemedButton* cmdShowEvents;
    ThemedButton* cmdShowVerses;
    ThemedButton* cmdShowPrayers;
    ThemedButton* cmdHold;
    ThemedButton* cmdSkip;

    InformationDisplay& display() { return m_display; }

    // Lays the controls out for the panel's present size: past the classic size the list and the text boxes
    // grow, the buttons keep their size below them.
    void fitToSize(bool fontChanged = false) { m_stretch.resizeTo(size(), fontChanged); }

    // Whether Shift was held at the last key-down on the console (message and prayers centred);
    // by default the keyboard's state at the click.
    void setShiftDown(std::function<bool()> shiftDown) { m_shiftDown = std::move(shiftDown); }

    // The console switched panels: only the active panel's buttons are enabled.
    void setPanelActive(bool active);
    // The stored message and prayers into their boxes (console first shown).
    void loadTexts();
    // The boxes' texts back into the module (before they are stored at shutdown).
    void storeTexts();

    void cboText_Click();
    void cmdShowMessage_Click();
    void cmdShowEvents_Click();
    void cmdShowVerses_Click();
    void cmdShowPrayers_Click();
    void cmdHold_Click();
    void cmdSkip_Click();
    void lstEvents_Click();
    // The show button of a cboText entry, pressed when it is enabled (automatic display at start-up).
    bool pressShowButton(int index);
    // The operator's commands: a kind chosen in cboText, the message box set first when given; "Skip" as
    // clicked, false while it is disabled.
    void choose(int kind, const std::optional<QString>& message);
    bool pressSkip();
    bool showButtonEnabled(int index) const;

    // The calendar editor or the rotation window closed: the chosen kind shows what they left.
    void calendarEdited();
    void versesEdited();

    // Applies the module's control states to the widgets.
    void applyControls();
    void setToolTipsOn(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fillEvents();
    void cleanBox(QPlainTextEdit* box, const QString& cleaned);

    InformationDisplay& m_display;
    StretchLayout m_stretch {QSize(283, 134)};
    std::function<bool()> m_shiftDown;
    bool m_applying = false;
};
