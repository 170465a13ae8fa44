#pragma once

#include "projection/BackgroundPictures.h"
#include "projection/ProjectionContent.h"
#include "projection/TextFit.h"

#include <QString>
#include <array>
#include <functional>

class ScreenSettings;
class UserMessages;

// One label of the projection: what is drawn and where (twips, from the window's top-left corner).
struct ProjectionLabel {
    QString caption;
    FontSpec font;
    int foreColor = 0;
    int backColor = 0;
    bool opaque = false; // the song-number boxes fill their rectangle
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool visible = false;
    int alignment = 0; // 0 left, 1 right, 2 centred
    friend bool operator==(const ProjectionLabel&, const ProjectionLabel&) = default;
};

// Everything the audience sees: background colour and picture, and the six labels. Index 1 of each pair
// is the shadow copy of index 0.
struct ProjectionPicture {
    std::array<ProjectionLabel, 2> lblSong;
    std::array<ProjectionLabel, 2> lblTitle;
    std::array<ProjectionLabel, 2> lblText;
    // The right-hand column when two translations stand side by side (lblText is then the left one).
    std::array<ProjectionLabel, 2> lblColumn;
    int backColor = 0;
    bool imageVisible = false;
    QString imageFile;
    BackgroundPictures::PictureFit imageFit = BackgroundPictures::PictureFit::Fill;
    friend bool operator==(const ProjectionPicture&, const ProjectionPicture&) = default;
};

// What the projection reads from the console and the other windows; the console sets these.
struct ProjectionHooks {
    std::function<Panel()> activePanel;
    std::function<bool()> textWindowOpen; // the display-text tool is open
    std::function<bool()> rotationRunning; // the information panel's automatic display runs
    std::function<bool()> blackScreenOption; // the interface option "Black Screen" (default on)
    std::function<void()> stopRotation; // stop the automatic display
    std::function<void()> resetSongButtons; // after blank or black on the songs panel
    std::function<void(Panel panel)> moveFocusAfterBlank; // songs: search box or Cycle; scripture: leave
                                                          // cross references; information: text list
    std::function<void()> closeAllForms; // after a layout error: the program ends
};

// Flags shared by the projection window, the cover and the dispatcher.
struct ProjectionState {
    bool BlackShowing = false; // faded to black: the next titled content restores the background
    bool ScreenBlank = false; // nothing projected (blank or black)
    bool FontChanged = false; // the settings dialog changed the font: applied with the next title
    bool ProjectionRestartPending = false;
    bool ProjectionLoaded = false;
    bool CoverLoaded = false;
    ProjectionHooks hooks;

    Panel activePanel() const { return hooks.activePanel ? hooks.activePanel() : Panel::Scripture; }
    bool textWindowOpen() const { return hooks.textWindowOpen && hooks.textWindowOpen(); }
    bool rotationRunning() const { return hooks.rotationRunning && hooks.rotationRunning(); }
};

// A window's place and size in twips.
struct TwipsRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// The projection window's layout: sizes the window, fits title and text, places shadow copies and song
// boxes. It decides the picture; the window only draws it with the same text layout it was measured with.
class ProjectionLayout {
public:
    ProjectionLayout(ScreenSettings& settings, ProjectionState& state, TextMeasure measure, UserMessages& messages);

    // SetFormSize, TextWidth, SetInitialFontSpecs, SetTextSizes; marks the window loaded.
    void Form_Load();
    void Form_Unload();
    void SetFormSize();
    // Where a window covering the projector goes: the projector's rectangle, or in single-monitor mode the
    // top-left part of the computer screen at the size the divisor gives.
    static TwipsRect projectorRect(const ScreenSettings& settings);
    void SetInitialFontSpecs();
    void SetFontSpecs();
    void SetFontColor();
    void SetTextSizes();
    // Fits and shows a title and a text; both are given back with typographic quotes. A song's title has its
    // numbers in books 1..3 beside it. With two columns (two translations) and the side-by-side setting, the
    // columns are shown in place of the text, both at the one size at which each fits its half.
    void UpdateText(QString& title, QString& text, int Alignment, const std::array<QString, 3>& songNumbers = {},
        const std::array<QString, 2>& columns = {});
    void ClearScreen();
    // The projector changed size while the window was up: the window takes the new rectangle and what it
    // shows is fitted again to the new width.
    void Refit();
    // "Best Fit": the largest whole base size, at most largest, at which the title's line and the text
    // below it both fit between the bands of this window; 1 when none does.
    double BestFitSize(const QString& title, const QString& text, double largest) const;
    // The labels' part of HideAllText: texts emptied, song boxes hidden.
    void HideAllLabels();

    ProjectionPicture picture;
    // Window geometry in twips.
    double formLeft = 0;
    double formTop = 0;
    double formWidth = 0;
    double formHeight = 0;
    int SizeDivisor = 1;
    int TextWidth = 0; // twips
    int TitleHeight = 0; // twips
    bool normalPointer = false; // single-monitor mode keeps the arrow

    // "999  999" leaves room for the two song-number boxes beside a song title.
    static inline const QString SongTitleRoom = QStringLiteral(" 999  999 ");
    static inline const QString NoSongNumber = QStringLiteral(" --- ");

private:
    void applyFonts();
    void updateTextBody(QString& title, QString& text, int Alignment, const std::array<QString, 3>& songNumbers,
        const std::array<QString, 2>& columns);
    // Places the text (the title's band above it) with the size, extent and widths the fit found.
    void placeText(std::array<ProjectionLabel, 2>& labels, const QString& caption, double left, double width,
        double size, double lowered);
    void placeSongNumbers(double titleSize, const std::array<QString, 3>& songNumbers);
    double baseFontSize() const;

    ScreenSettings& m_settings;
    ProjectionState& m_state;
    TextMeasure m_measure;
    UserMessages& m_messages;
    std::array<QString, 3> m_songNumbers; // of the title shown, for Refit
    std::array<QString, 2> m_columns; // of the text shown, for Refit
};
