#pragma once

#include "base/SettingsStore.h"

// One stored setting: its section, its key and the value an empty store gives. Every key of the program is
// declared once below, so its text and default cannot drift between readers and writers. The texts are
// those of the settings files churches already have: they never change.
template <typename T> struct SettingKey {
    const QString& section;
    QString key;
    T defaultValue;

    // The stored value, or the default when none is stored or the text is not of the type (the store
    // notes it for the operator).
    T read(const SettingsStore& store) const;
    // The same; kept for readers that say so at the call.
    T readOrDefault(const SettingsStore& store) const;
    void write(SettingsStore& store, const T& value) const;
    bool isStored(const SettingsStore& store) const { return store.contains(section, key); }
    // The stored text as it is, for readers with rules of their own ("First Run" is anything but "False").
    QString storedText(const SettingsStore& store, const QString& fallback = {}) const
    {
        return store.read(section, key, fallback);
    }
    // The same key with another default, for one known only at run time (the primary screen's size).
    SettingKey withDefault(T value) const { return {section, key, std::move(value)}; }
};

extern template struct SettingKey<bool>;
extern template struct SettingKey<int>;
extern template struct SettingKey<double>;
extern template struct SettingKey<QString>;

// Every settings key, by the part of the program that owns it. Keys that several parts read come first.
namespace Settings {
inline const SettingKey<bool> GetSongsFromNet {SettingsSection::Computer, QStringLiteral("Get Songs From Net"), false};
inline const SettingKey<bool> AutoUpdate {SettingsSection::Computer, QStringLiteral("Auto Update"), false};
inline const SettingKey<QString> NetDrive {SettingsSection::Computer, QStringLiteral("Net Drive"), QStringLiteral("/")};
inline const SettingKey<bool> TrackSongUsage {SettingsSection::Computer, QStringLiteral("Track Song Usage"), true};
inline const SettingKey<bool> ShowSongKey {SettingsSection::Computer, QStringLiteral("Show Song Key"), true};
inline const SettingKey<int> AutoShow {SettingsSection::Computer, QStringLiteral("Auto Show"), 0};
inline const SettingKey<bool> AutoScroll {SettingsSection::Computer, QStringLiteral("Auto Scroll"), false};
inline const SettingKey<QString> Message {SettingsSection::Computer, QStringLiteral("Message"), QString()};
inline const SettingKey<QString> Prayer {SettingsSection::Computer, QStringLiteral("Prayer"), QString()};
inline const SettingKey<QString> CurrentTheme {
    SettingsSection::Computer, QStringLiteral("Current Theme"), QStringLiteral("verses.vrs")};

inline const SettingKey<bool> ShowKeyOnProjector {
    SettingsSection::Display, QStringLiteral("Show Key On Projector"), false};
inline const SettingKey<bool> AutoLoadImage {SettingsSection::Display, QStringLiteral("Auto Load Image"), true};
inline const SettingKey<int> CalendarLimit {SettingsSection::Display, QStringLiteral("Calendar Limit"), 14};
inline const SettingKey<double> DisplayTime {SettingsSection::Display, QStringLiteral("Display Time"), 15000};

// "Use Book #1".."#3": whether the book's number is offered for songs.
SettingKey<bool> UseBook(int book);
// "Show Book #1".."#3": whether the book's number is shown on the projection (book 3's is off by default).
SettingKey<bool> ShowBook(int book);
// "Book 1 Fore Color" and the others: the song number colours of books 1 and 2 (red + 256 × green + 65536 × blue).
SettingKey<int> BookForeColor(int book);
SettingKey<int> BookBackColor(int book);

// "Net Drive" with its closing slash, as every reader uses it.
QString netDrive(const SettingsStore& store);

// Start-up.
inline const SettingKey<bool> FirstRun {SettingsSection::Computer, QStringLiteral("First Run"), true};
inline const SettingKey<QString> UpdaterPath {SettingsSection::Computer, QStringLiteral("Updater Path"), QString()};
inline const SettingKey<QString> LastSongUnzip {
    SettingsSection::Computer, QStringLiteral("Last Song Unzip"), QString()};

// The screens. "X" and "Y" of "Computer Settings" are also where the console's place is kept (in twips): the
// screen settings, the interface settings and shutdown all write them, as the settings files always had it.
inline const SettingKey<int> ComputerX {SettingsSection::Computer, QStringLiteral("X"), 0};
inline const SettingKey<int> ComputerY {SettingsSection::Computer, QStringLiteral("Y"), 0};
// The console's size in twips when the operator made it larger (0: the classic size), and whether it was maximised;
// stored with the position.
inline const SettingKey<int> ConsoleWidth {SettingsSection::Computer, QStringLiteral("Console Width"), 0};
inline const SettingKey<int> ConsoleHeight {SettingsSection::Computer, QStringLiteral("Console Height"), 0};
inline const SettingKey<bool> ConsoleMaximized {SettingsSection::Computer, QStringLiteral("Console Maximized"), false};
inline const SettingKey<int> ComputerW {
    SettingsSection::Computer, QStringLiteral("W"), 0}; // default: the primary screen
inline const SettingKey<int> ComputerH {SettingsSection::Computer, QStringLiteral("H"), 0};
inline const SettingKey<int> ProjectorX {SettingsSection::Projector, QStringLiteral("X"), 0}; // default: beside it
inline const SettingKey<int> ProjectorY {SettingsSection::Projector, QStringLiteral("Y"), 0};
inline const SettingKey<int> ProjectorW {SettingsSection::Projector, QStringLiteral("W"), 1024};
inline const SettingKey<int> ProjectorH {SettingsSection::Projector, QStringLiteral("H"), 768};
// The monitor the projector rectangle was saved on.
inline const SettingKey<QString> MonitorName {SettingsSection::Projector, QStringLiteral("Monitor Name"), QString()};
inline const SettingKey<QString> MonitorManufacturer {
    SettingsSection::Projector, QStringLiteral("Monitor Manufacturer"), QString()};
inline const SettingKey<QString> MonitorModel {SettingsSection::Projector, QStringLiteral("Monitor Model"), QString()};
inline const SettingKey<QString> MonitorSerialNumber {
    SettingsSection::Projector, QStringLiteral("Monitor Serial Number"), QString()};
inline const SettingKey<int> StartupDelay {SettingsSection::Projector, QStringLiteral("Startup Delay"), 0};
// The spelling is the settings files' own.
inline const SettingKey<bool> SingleMonitor {
    SettingsSection::Display, QStringLiteral("Use Single Montior In IDE"), false};

// The projection: its bands (twips), transitions, song numbers, background and font.
inline const SettingKey<int> TopOffset {SettingsSection::Display, QStringLiteral("Top Offset"), 300};
inline const SettingKey<int> BottomOffset {SettingsSection::Display, QStringLiteral("Bottom Offset"), 300};
inline const SettingKey<int> LeftOffset {SettingsSection::Display, QStringLiteral("Left Offset"), 300};
inline const SettingKey<int> RightOffset {SettingsSection::Display, QStringLiteral("Right Offset"), 300};
inline const SettingKey<int> FadeInterval {SettingsSection::Display, QStringLiteral("Fade Interval"), 2};
inline const SettingKey<int> FadeSteps {SettingsSection::Display, QStringLiteral("Fade Steps"), 10};
inline const SettingKey<bool> UseTransition {SettingsSection::Display, QStringLiteral("Use Transition"), false};
inline const SettingKey<bool> UseTransitionToBlank {
    SettingsSection::Display, QStringLiteral("Use Transition To Blank"), false};
inline const SettingKey<bool> DisplaySongNumbers {
    SettingsSection::Display, QStringLiteral("Display Song Numbers"), false};
// Two translations of a verse in two columns instead of one above the other.
inline const SettingKey<bool> TwoTranslationsSideBySide {
    SettingsSection::Display, QStringLiteral("Two Translations Side By Side"), false};
inline const SettingKey<QString> BackgroundFile {SettingsSection::Background, QStringLiteral("File"), QString()};
inline const SettingKey<int> BackgroundColor {SettingsSection::Background, QStringLiteral("Custom Color"), 0};
// How a picture of another shape covers the screen: "Fill" (cropped), "Fit" (whole, with bands) or "Stretch".
inline const SettingKey<QString> PictureFit {
    SettingsSection::Background, QStringLiteral("Picture Fit"), QStringLiteral("Fill")};
// The folder the last pictures were imported from; empty: the user's pictures folder.
inline const SettingKey<QString> PictureImportFolder {
    SettingsSection::Background, QStringLiteral("Import Folder"), QString()};
inline const SettingKey<QString> FontName {
    SettingsSection::Display, QStringLiteral("Font Name"), QStringLiteral("Candara")};
inline const SettingKey<double> FontSize {SettingsSection::Display, QStringLiteral("Font Size"), 50};
inline const SettingKey<bool> FontBold {SettingsSection::Display, QStringLiteral("Font Bold"), true};
inline const SettingKey<bool> FontItalic {SettingsSection::Display, QStringLiteral("Font Italic"), false};
inline const SettingKey<int> FontColor {SettingsSection::Display, QStringLiteral("Font Color"), 16777215};
inline const SettingKey<int> ShadowColor {SettingsSection::Display, QStringLiteral("Shadow Color"), 0};
inline const SettingKey<bool> DropShadow {SettingsSection::Display, QStringLiteral("Drop Shadow"), true};
inline const SettingKey<int> DropShadowOffset {SettingsSection::Display, QStringLiteral("Drop Shadow Offset"), 30};
inline const SettingKey<bool> TitleItalic {SettingsSection::Display, QStringLiteral("Title Italic"), true};
// Where the text stands in its area: across 0 left (or as the content asks), 2 centred; down 0 top, 1 middle.
inline const SettingKey<int> TextAlignment {SettingsSection::Display, QStringLiteral("Text Alignment"), 0};
inline const SettingKey<int> VerticalAlignment {SettingsSection::Display, QStringLiteral("Vertical Alignment"), 0};
// Where the text tool's window was last (twips).
inline const SettingKey<int> TextToolX {SettingsSection::Text, QStringLiteral("X"), 0};
inline const SettingKey<int> TextToolY {SettingsSection::Text, QStringLiteral("Y"), 0};
// The folder Display File last loaded a file from; empty: the user's documents folder.
inline const SettingKey<QString> DisplayFileFolder {SettingsSection::Text, QStringLiteral("File Folder"), QString()};

// The console's interface settings (its colours are InterfaceColors' table).
inline const SettingKey<int> FontSizeNormal {SettingsSection::Computer, QStringLiteral("Font Size Normal"), 9};
inline const SettingKey<int> FontSizeLarge {SettingsSection::Computer, QStringLiteral("Font Size Large"), 9};
inline const SettingKey<bool> BlackScreen {SettingsSection::Computer, QStringLiteral("Black Screen"), false};
inline const SettingKey<bool> ToolTips {SettingsSection::Computer, QStringLiteral("Tool Tips"), true};
inline const SettingKey<bool> XRefButton {SettingsSection::Computer, QStringLiteral("XRef Button"), false};
// The scripture panel's translation and the optional second one shown with it ("" for none).
inline const SettingKey<QString> BibleTranslation {
    SettingsSection::Computer, QStringLiteral("Bible Translation"), QStringLiteral("KJV")};
inline const SettingKey<QString> SecondTranslation {
    SettingsSection::Computer, QStringLiteral("Second Translation"), QString()};
inline const SettingKey<int> ButtonShape {SettingsSection::Computer, QStringLiteral("Button Shape"), 0};
inline const SettingKey<int> TabShape {SettingsSection::Computer, QStringLiteral("Tab Shape"), 2};
inline const SettingKey<int> ButtonStyle {SettingsSection::Computer, QStringLiteral("Button Style"), 4};

// The remote; its reader applies its own rules to the texts (see RemoteSettings).
inline const SettingKey<QString> RemoteEnabled {SettingsSection::Remote, QStringLiteral("Remote Enabled"), QString()};
inline const SettingKey<QString> RemotePort {SettingsSection::Remote, QStringLiteral("Port"), QString()};
inline const SettingKey<QString> RemoteListenAddress {
    SettingsSection::Remote, QStringLiteral("Listen Address"), QString()};
inline const SettingKey<QString> RemoteStageView {SettingsSection::Remote, QStringLiteral("Stage View"), QString()};
inline const SettingKey<QString> RemotePinSalt {SettingsSection::Remote, QStringLiteral("PIN Salt"), QString()};
inline const SettingKey<QString> RemotePinHash {SettingsSection::Remote, QStringLiteral("PIN Hash"), QString()};
// The lower third for streaming software (font, size in pixels, "#RRGGBB" colours, band opacity 0..100, 1 or 2
// lines); RemoteSettings checks each text.
inline const SettingKey<QString> LowerThirdFont {
    SettingsSection::Remote, QStringLiteral("Lower Third Font"), QString()};
inline const SettingKey<QString> LowerThirdSize {
    SettingsSection::Remote, QStringLiteral("Lower Third Size"), QString()};
inline const SettingKey<QString> LowerThirdTextColor {
    SettingsSection::Remote, QStringLiteral("Lower Third Text Color"), QString()};
inline const SettingKey<QString> LowerThirdBackColor {
    SettingsSection::Remote, QStringLiteral("Lower Third Back Color"), QString()};
inline const SettingKey<QString> LowerThirdBackOpacity {
    SettingsSection::Remote, QStringLiteral("Lower Third Back Opacity"), QString()};
inline const SettingKey<QString> LowerThirdLines {
    SettingsSection::Remote, QStringLiteral("Lower Third Lines"), QString()};
// The service's start the stage view counts down to, "HH:MM"; "" for none.
inline const SettingKey<QString> ServiceStart {SettingsSection::Remote, QStringLiteral("Service Start"), QString()};
} // namespace Settings
