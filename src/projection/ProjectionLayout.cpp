/*
 * Works out everything the projection window shows: its size and place in twips, the fonts and
 * colours of four label pairs (index 1 of each pair is a shadow copy shifted by ShadowOffset), and
 * where the title, text, side-by-side columns and song-number boxes go. Form_Load runs the setup
 * steps in a fixed order. UpdateText fits new content with AdjustFontSize and the injected measure
 * function. Refit repeats that fit after the screen changes, using the song numbers and columns
 * kept from the last update. Flags shared with other windows live in ProjectionState, and a layout
 * error is reported through UserMessages and then ends the program through the closeAllForms hook.
 */
#include "projection/ProjectionLayout.h"

#include "base/ErrorReport.h"
#include "base/Twips.h"
#include "base/VbConvert.h"
#include "projection/ScreenSettings.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

ProjectionLayout::ProjectionLayout(
    ScreenSettings& settings, ProjectionState& state, TextMeasure measure, UserMessages& messages)
    : m_settings(settings)
    , m_state(state)
    , m_measure(std::move(measure))
    , m_messages(messages)
{
}

double ProjectionLayout::baseFontSize() const
{
    // SizeDivisor is refreshed only by SetFormSize, so the base size follows the divisor from the
    // last SetFormSize call; for example, size 40 with divisor 2 gives 20.
    return m_settings.ProjectionFont.Size / SizeDivisor;
}

void ProjectionLayout::Form_Load()
{
    picture.imageVisible = false;
    picture.backColor = 0;
    picture.imageFit = m_settings.BackgroundFit;
    // Must run first: TextWidth reads formWidth, and the font steps use the SizeDivisor set here.
    SetFormSize();
    // The usable line width is the window width less both side offsets, rounded half-even; for
    // example, 14400 - (300 + 300) gives 13800.
    TextWidth = int(VbConvert::roundHalfEven(formWidth - (m_settings.LeftOffset + m_settings.RightOffset)));
    // TitleHeight is measured at TextWidth, and SetTextSizes copies TextWidth into the labels, so
    // both must follow the line above.
    SetInitialFontSpecs();
    SetTextSizes();
    m_state.ProjectionLoaded = true;
}

void ProjectionLayout::Form_Unload()
{
    m_state.ProjectionLoaded = false;
}

void ProjectionLayout::SetFormSize()
{
    SizeDivisor = m_settings.SizeDivisor();
    normalPointer = m_settings.SingleMonitorMode;
    const TwipsRect rect = projectorRect(m_settings);
    formLeft = rect.left;
    formTop = rect.top;
    formWidth = rect.width;
    formHeight = rect.height;
}

TwipsRect ProjectionLayout::projectorRect(const ScreenSettings& settings)
{
    // In single-monitor mode the window sits at the origin, and the divisor shrinks it: divisor 2
    // gives half the computer screen's width and height.
    if (settings.SingleMonitorMode) {
        const int divisor = settings.SizeDivisor();
        return {0, 0, Twips::fromPixels(settings.ComputerScreen.W) / divisor,
            Twips::fromPixels(settings.ComputerScreen.H) / divisor};
    }
    // Otherwise the projector's own pixel rectangle is converted to twips, position included.
    const ScreenRect& p = settings.ProjectorScreen;
    return {Twips::fromPixels(p.X), Twips::fromPixels(p.Y), Twips::fromPixels(p.W), Twips::fromPixels(p.H)};
}

void ProjectionLayout::applyFonts()
{
    const ProjectionFontSettings& f = m_settings.ProjectionFont;
    const double base = baseFontSize();
    // Both copies of a pair get the same font. Song boxes are never italic, and the right column
    // copies the text font, so the two columns match.
    for (int i = 0; i < 2; ++i) {
        picture.lblSong[i].font = {f.Name, base, f.Bold, false};
        picture.lblTitle[i].font = {f.Name, base, f.Bold, f.TitleItalic};
        picture.lblText[i].font = {f.Name, base, f.Bold, f.Italic};
        picture.lblColumn[i].font = picture.lblText[i].font;
    }
}

void ProjectionLayout::SetInitialFontSpecs()
{
    SetFontColor();
    applyFonts();
    // A capital with a descender gives the height of one full title line, measured at the current
    // TextWidth.
    picture.lblTitle[0].caption = u"Ay"_s;
    picture.lblTitle[0].height = m_measure(picture.lblTitle[0].caption, picture.lblTitle[0].font, TextWidth).height;
    // This rounded height is the fixed title band that updateTextBody uses for every title.
    TitleHeight = int(VbConvert::roundHalfEven(picture.lblTitle[0].height));
}

void ProjectionLayout::SetFontSpecs()
{
    SetFontColor();
    applyFonts();
}

void ProjectionLayout::SetFontColor()
{
    const ProjectionFontSettings& f = m_settings.ProjectionFont;
    // Index 0 takes the main colour and index 1 takes the shadow colour, for titles, text and
    // columns alike.
    picture.lblTitle[0].foreColor = f.Color;
    picture.lblText[0].foreColor = f.Color;
    picture.lblTitle[1].foreColor = f.ShadowColor;
    picture.lblText[1].foreColor = f.ShadowColor;
    picture.lblColumn[0].foreColor = f.Color;
    picture.lblColumn[1].foreColor = f.ShadowColor;
    for (int i = 0; i < 2; ++i) {
        // Colour arrays are read from index 1, so box i takes the colours of book i + 1.
        picture.lblSong[i].foreColor = m_settings.BookForeColor[i + 1];
        picture.lblSong[i].backColor = m_settings.BookBackColor[i + 1];
        picture.lblSong[i].opaque = true;
        picture.lblSong[i].alignment = 2;
        picture.lblTitle[i].alignment = 2;
    }
}

void ProjectionLayout::SetTextSizes()
{
    const int shadow = m_settings.ProjectionFont.ShadowOffset;
    for (int i = 0; i < 2; ++i) {
        ProjectionLabel& title = picture.lblTitle[i];
        // Every label starts hidden; updateTextBody decides visibility afterwards, so calling this
        // alone blanks the labels.
        title.visible = false;
        title.top = m_settings.TopOffset + i * shadow;
        title.width = TextWidth;
        title.left = m_settings.LeftOffset + i * shadow;
        ProjectionLabel& text = picture.lblText[i];
        text.visible = false;
        text.width = TextWidth;
        text.left = title.left;
        ProjectionLabel& song = picture.lblSong[i];
        // Both song boxes share the main title's top, so they line up with the title rather than
        // with its shadow.
        song.top = picture.lblTitle[0].top;
        song.visible = false;
    }
}

void ProjectionLayout::Refit()
{
    SetFormSize();
    TextWidth = int(VbConvert::roundHalfEven(formWidth - (m_settings.LeftOffset + m_settings.RightOffset)));
    const bool titled = picture.lblTitle[0].visible;
    const bool texted = picture.lblText[0].visible;
    // Under black, or with nothing shown, only the positions are reset for the new width; nothing
    // is refitted.
    if (m_state.BlackShowing || (!titled && !texted)) {
        SetTextSizes();
        return;
    }
    // The captions are read before they are cleared below.
    QString title = titled ? picture.lblTitle[0].caption : QString();
    QString text = texted ? picture.lblText[0].caption : QString();
    picture.lblText[0].caption.clear(); // fitted again although it did not change
    picture.lblColumn[0].caption.clear();
    // With columns the left one stands in for the text: the columns are what is fitted again.
    const std::array<QString, 2> columns = m_columns;
    // The current alignment and the remembered song numbers are passed back, so the refit shows
    // the same content as before.
    UpdateText(title, text, picture.lblText[0].alignment, m_songNumbers, columns);
}

void ProjectionLayout::UpdateText(QString& title, QString& text, int Alignment,
    const std::array<QString, 3>& songNumbers, const std::array<QString, 2>& columns)
{
    // Any std::exception is caught. A VersalumError supplies its own number and description; any
    // other error is reported as number 51 with its what() text.
    try {
        updateTextBody(title, text, Alignment, songNumbers, columns);
    } catch (const std::exception& error) {
        const auto* own = dynamic_cast<const VersalumError*>(&error);
        m_messages.show(UserMessages::Icon::Information,
            u"Error in UpdateText of forProjection\r\nError number: "_s + QString::number(own ? own->number() : 51)
                + u"\r\nError line: 0\r\nError description: "_s
                + (own ? own->description() : QString::fromLocal8Bit(error.what())));
        // The program is closed only when the console has set this hook.
        if (m_state.hooks.closeAllForms)
            m_state.hooks.closeAllForms();
    }
}

void ProjectionLayout::updateTextBody(QString& title, QString& text, int Alignment,
    const std::array<QString, 3>& songNumbers, const std::array<QString, 2>& columns)
{
    const ProjectionFontSettings& f = m_settings.ProjectionFont;
    const Panel panel = m_state.activePanel();
    const double base = baseFontSize();
    // Remembered so that Refit can repeat this call.
    m_songNumbers = songNumbers;
    m_columns = columns;
    // Side by side needs the setting, both columns non-empty and a non-empty text; otherwise the
    // text fills the whole width.
    const bool sideBySide
        = m_settings.TwoTranslationsSideBySide && !columns[0].isEmpty() && !columns[1].isEmpty() && !text.isEmpty();
    // Each update starts from the base positions with every label hidden.
    SetTextSizes();
    picture.imageFit = m_settings.BackgroundFit;

    // Only the operator puts content on a black screen (the rotation stops with Black), so any content, titled
    // or not, brings the normal look back, background included.
    // A song's title keeps room for its numbers; other content shown while the song panel is active (a display
    // text from the service order) has none, and no number of the song on the panel beside it.
    const bool numbered = panel == Panel::Song
        && std::any_of(songNumbers.begin(), songNumbers.end(), [](const QString& n) { return !n.isEmpty(); });
    if (m_state.BlackShowing) {
        picture.imageFile = m_settings.BackgroundFile;
        picture.imageVisible = m_settings.AutoLoadImage;
        picture.backColor = m_settings.ProjectionBackColor;
        m_state.BlackShowing = false;
    }
    if (!title.isEmpty()) {
        title = TypographicQuotes(title);
        picture.lblTitle[0].height = picture.lblTitle[1].height = TitleHeight;
        // A font change from the settings dialog takes effect only when the next title arrives.
        if (m_state.FontChanged) {
            SetFontSpecs();
            SetFontColor();
            m_state.FontChanged = false;
        }
        // A numbered title is fitted with SongTitleRoom appended, so the size leaves space for the
        // boxes, while the caption shows the title alone.
        const QString fitted = numbered ? title + SongTitleRoom : title;
        const double size
            = AdjustFontSize(fitted, base, TitleHeight, TextWidth, picture.lblTitle[0].font, m_measure, &m_messages);
        for (ProjectionLabel& label : picture.lblTitle) {
            label.caption = title;
            label.font.size = size;
            label.width = TextWidth;
            label.height = TitleHeight;
        }
        // The boxes are sized from the final title size, so this must come after the fit.
        if (numbered && m_settings.DisplaySongNumbers)
            placeSongNumbers(size, songNumbers);
        picture.lblTitle[0].visible = true;
        picture.lblTitle[1].visible = f.DropShadow;
    } else {
        for (ProjectionLabel& label : picture.lblTitle) {
            // An absent title gets zero height; the text then starts right at TopOffset.
            label.height = 0;
            label.visible = false;
        }
    }

    if (!text.isEmpty()) {
        text = TypographicQuotes(text);
        if (panel == Panel::Song)
            text = SongPanelCleanup(text);
        const QString left = sideBySide ? TypographicQuotes(columns[0]) : text;
        const QString right = sideBySide ? TypographicQuotes(columns[1]) : QString();
        // Two columns are always fitted again: the widths SetTextSizes gave back are the whole line's.
        const bool columnsChanged = sideBySide || picture.lblColumn[0].visible;
        // The text is refitted only when the left caption differs, columns are involved, or the
        // text window is open. Otherwise the earlier size and tops are kept.
        if (picture.lblText[0].caption != left || columnsChanged || m_state.textWindowOpen()) {
            const double titleBand = title.isEmpty() ? 0 : TitleHeight;
            // Centred across when the settings ask for it, else as the content asks (a message can be centred).
            const int across = m_settings.TextAlignment == 2 ? 2 : Alignment;
            for (auto* labels : {&picture.lblText, &picture.lblColumn}) {
                for (int i = 0; i < 2; ++i) {
                    ProjectionLabel& label = (*labels)[i];
                    // Text starts below the title band, and the shadow copy is shifted down. For
                    // example, TopOffset 200 and TitleHeight 800 give top 1000; with formHeight
                    // 10800 and BottomOffset 200 the height is 9600.
                    label.top = m_settings.TopOffset + titleBand + i * f.ShadowOffset;
                    label.height = formHeight - label.top - m_settings.BottomOffset;
                    label.alignment = across;
                }
            }
            // The room is read after the loop above has set the heights.
            const double room = picture.lblText[0].height;
            if (!sideBySide) {
                TextExtent extent;
                const double size = AdjustFontSize(
                    text, base, room, TextWidth, picture.lblText[0].font, m_measure, &m_messages, &extent);
                // In the middle: the free height is shared above and below the text.
                const double lowered
                    = m_settings.VerticalAlignment == 1 ? std::max(0.0, (room - extent.height) / 2) : 0;
                // The lowering is added to the tops just set, so centring with room 9600 and text
                // 6000 high moves the text down 1800.
                placeText(picture.lblText, text, m_settings.LeftOffset, TextWidth, size, lowered);
                // The columns are emptied, and width 0 keeps them out of the way.
                placeText(picture.lblColumn, QString(), m_settings.LeftOffset, 0, size, 0);
                // Each height shrinks to the measured text, so the labels cover only the drawn
                // lines.
                picture.lblText[0].height = picture.lblText[1].height = extent.height;
            } else {
                // Each translation in its half, a gap between, both at one size so that they read as a pair and
                // neither overflows.
                const double gap = std::round(TextWidth / 20.0);
                const double half = std::floor((TextWidth - gap) / 2);
                // The right column starts where the left one ended: the size it reaches serves both.
                TextExtent leftExtent;
                TextExtent rightExtent;
                const double leftSize = AdjustFontSize(
                    left, base, room, half, picture.lblText[0].font, m_measure, &m_messages, &leftExtent);
                FontSpec font = picture.lblColumn[0].font;
                font.size = leftSize;
                const double size
                    = AdjustFontSize(right, leftSize, room, half, font, m_measure, &m_messages, &rightExtent);
                font.size = size;
                // The left column is measured again at the final size, so its height matches what
                // is drawn.
                if (size != leftSize)
                    leftExtent = m_measure(left, font, half);
                // The taller column decides the centring, so both columns are lowered by the same
                // amount.
                const double tallest = std::max(leftExtent.height, rightExtent.height);
                const double lowered = m_settings.VerticalAlignment == 1 ? std::max(0.0, (room - tallest) / 2) : 0;
                placeText(picture.lblText, left, m_settings.LeftOffset, half, size, lowered);
                // The right column starts one half plus the gap from the left offset.
                placeText(picture.lblColumn, right, m_settings.LeftOffset + half + gap, half, size, lowered);
                picture.lblText[0].height = picture.lblText[1].height = leftExtent.height;
                picture.lblColumn[0].height = picture.lblColumn[1].height = rightExtent.height;
            }
        }
        picture.lblText[0].visible = true;
        picture.lblText[1].visible = f.DropShadow;
        picture.lblColumn[0].visible = sideBySide;
        picture.lblColumn[1].visible = sideBySide && f.DropShadow;
    } else {
        for (auto* labels : {&picture.lblText, &picture.lblColumn}) {
            for (ProjectionLabel& label : *labels) {
                label.height = 0;
                label.visible = false;
            }
        }
    }

    // Song boxes stay hidden during the automatic display, while the text window is open, and for
    // content without numbers.
    if (m_state.rotationRunning() || m_state.textWindowOpen() || !numbered) {
        picture.lblSong[0].visible = picture.lblSong[1].visible = false;
    } else {
        for (ProjectionLabel& song : picture.lblSong)
            song.visible = song.caption != NoSongNumber && m_settings.DisplaySongNumbers;
    }
}

void ProjectionLayout::placeText(std::array<ProjectionLabel, 2>& labels, const QString& caption, double left,
    double width, double size, double lowered)
{
    const int shadow = m_settings.ProjectionFont.ShadowOffset;
    for (int i = 0; i < 2; ++i) {
        ProjectionLabel& label = labels[i];
        label.font.size = size;
        label.caption = caption;
        label.width = width;
        // The lowering is added, not assigned, so the tops must have been set just before this
        // call.
        label.top += lowered;
        label.left = left + i * shadow;
    }
}

void ProjectionLayout::placeSongNumbers(double titleSize, const std::array<QString, 3>& songNumbers)
{
    std::array<int, 2> books {0, 0};
    int found = 0;
    // The first two books (of 1..3) with ShowBook set fill the slots; an unfilled slot stays 0.
    for (int book = 1; book <= 3 && found < 2; ++book) {
        if (m_settings.ShowBook[book])
            books[found++] = book;
    }
    for (int i = 0; i < 2; ++i) {
        ProjectionLabel& song = picture.lblSong[i];
        // The title size is divided by SizeDivisor again for the boxes.
        song.font.size = titleSize / SizeDivisor;
        if (books[i] == 0) {
            song.caption = NoSongNumber;
            song.visible = false;
            continue;
        }
        // Book n reads songNumbers[n - 1].
        QString number = songNumbers[std::size_t(books[i] - 1)].trimmed();
        bool numeric = false;
        const double value = number.toDouble(&numeric);
        // A numeric entry is rounded half-even, so "12.5" shows as 12 and " 7 " as 7; any other
        // text is kept trimmed.
        if (numeric)
            number = QString::number(VbConvert::roundHalfEven(value));
        song.caption = u' ' + number + u' ';
    }
    // The boxes size themselves to their single-line captions; both take the wider width.
    double width = 0;
    for (ProjectionLabel& song : picture.lblSong)
        width = std::max(width, m_measure(song.caption, song.font, 0).width);
    for (ProjectionLabel& song : picture.lblSong) {
        song.width = width;
        song.height = TitleHeight;
    }
    picture.lblSong[0].left = m_settings.LeftOffset;
    // The second box is right-aligned at the right offset.
    picture.lblSong[1].left = formWidth - m_settings.RightOffset - width;
}

double ProjectionLayout::BestFitSize(const QString& title, const QString& text, double largest) const
{
    FontSpec titleFont = picture.lblTitle[0].font;
    FontSpec textFont = picture.lblText[0].font;
    // The title's line grows with the size too, and takes its height from the text's room.
    const auto fits = [&](int size) {
        // The lambda changes local copies only, so the labels' fonts are left alone.
        titleFont.size = textFont.size = size;
        const double band = title.isEmpty() ? 0 : m_measure(u"Ay"_s, titleFont, TextWidth).height;
        const double room = formHeight - m_settings.TopOffset - band - m_settings.BottomOffset;
        return m_measure(text, textFont, TextWidth).height <= room;
    };
    // Larger sizes need more lines of more height: the largest fitting size is found by halving.
    int fitting = 1;
    // The upper bound is exclusive. With largest 40, sizes 1..40 are searched and 41 counts as too
    // large; size 1 is never tested.
    int tooLarge = std::max(1, int(std::floor(largest))) + 1;
    while (tooLarge - fitting > 1) {
        const int middle = fitting + (tooLarge - fitting) / 2;
        if (fits(middle))
            fitting = middle;
        else
            tooLarge = middle;
    }
    // Returns 1 even when size 1 does not fit either.
    return fitting;
}

void ProjectionLayout::ClearScreen()
{
    // Captions are emptied, and only the columns and song boxes are hidden; title and text
    // visibility is left unchanged.
    for (int i = 0; i < 2; ++i) {
        picture.lblSong[i].caption.clear();
        picture.lblTitle[i].caption.clear();
        picture.lblText[i].caption.clear();
        picture.lblColumn[i].caption.clear();
        picture.lblColumn[i].visible = false;
        picture.lblSong[i].visible = false;
    }
}

void ProjectionLayout::HideAllLabels()
{
    for (int i = 0; i < 2; ++i) {
        // Ends in the same label state as ClearScreen.
        picture.lblTitle[i].caption.clear();
        picture.lblText[i].caption.clear();
        picture.lblColumn[i].caption.clear();
        picture.lblColumn[i].visible = false;
        picture.lblSong[i].visible = false;
        picture.lblSong[i].caption.clear();
    }
}
