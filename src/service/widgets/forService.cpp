/*
 * The window that builds and runs a service order: a list of items, an edit box for the current
 * row, buttons to add, delete and move items, Back / Next stepping, and two miniatures of what is
 * on the screen now and what Next would show. Every edit goes through m_order, and then changed()
 * saves the file at once, rebuilds the list from the order and asks for the miniatures again. The
 * list is never edited on its own; fillList rebuilds it, with m_filling keeping currentRowChanged
 * quiet meanwhile. Stepping sets the order's position first and then hands the item and part to
 * the console. The miniatures are redrawn later, from a zero-interval timer and only while the
 * window is visible, and the Next layout is skipped when nothing it depends on has changed.
 */
#include "service/widgets/forService.h"

#include "base/ErrorReport.h"
#include "projection/media/widgets/MotionBackground.h"
#include "projection/widgets/forProjection.h"
#include "service/widgets/ServiceMiniature.h"
#include "ui/WidgetHelpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Everything the layout of "Next" depends on. The live picture counts only where the layout keeps it: its
// background, and its text when the next text is the same (then the text keeps its fitted size).
QString previewKey(const ServicePreview& p, const ProjectionState* state, const ProjectionLayout& live)
{
    // The text in the form the live label's caption is compared with below: typographic quotes,
    // and for the song panel its cleanup too.
    QString text = TypographicQuotes(p.content.text);
    if (p.panel == Panel::Song)
        text = SongPanelCleanup(text);
    const ProjectionLabel& shown = live.picture.lblText[0];
    // The fields are joined with a NUL character, so two different field lists give different keys
    // unless a field itself holds a NUL. The shown font size counts only when the label already
    // shows this very text; otherwise that field is empty and a changed size alone does not force
    // a new layout.
    return QStringList {p.content.title, p.content.text, QString::number(p.content.alignment),
        QString::number(int(p.panel)), p.content.songNumbers[0], p.content.songNumbers[1], p.content.songNumbers[2],
        QString::number(state && state->BlackShowing), QString::number(state && state->FontChanged),
        QString::number(live.TextWidth), QString::number(live.formHeight), shown.font.name,
        shown.caption == text ? QString::number(shown.font.size) : QString(), QString::number(live.picture.backColor),
        live.picture.imageFile}
        .join(QChar(0));
}
} // namespace

// A tool window with only a title and a close button.
forService::forService(Services services, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowCloseButtonHint | Qt::WindowTitleHint)
    , m_services(std::move(services))
{
    setObjectName(u"forService"_s);
    setWindowTitle(Caption);
    // The controls come first: fillList and everything after it use them.
    buildControls();
    // A zero-interval single-shot timer: several projectionChanged calls in one pass of the event
    // loop start it again and again but give one refreshMiniatures.
    m_refresh.setSingleShot(true);
    m_refresh.setInterval(0);
    connect(&m_refresh, &QTimer::timeout, this, &forService::refreshMiniatures);
    // The order is still empty here, so this shows "(new service order)" and disables Back and
    // Next.
    fillList();
}

forService::~forService() = default;

void forService::buildControls()
{
    auto* top = new QHBoxLayout;
    cmdNew = named(new QPushButton(u"Ne&w"_s, this), u"cmdNew"_s);
    cmdOpen = named(new QPushButton(u"&Open..."_s, this), u"cmdOpen"_s);
    cmdSaveAs = named(new QPushButton(u"Save &as..."_s, this), u"cmdSaveAs"_s);
    lblFile = named(new QLabel(this), u"lblFile"_s);
    lblFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(cmdNew);
    top->addWidget(cmdOpen);
    top->addWidget(cmdSaveAs);
    top->addWidget(lblFile, 1);

    lstItems = named(new QListWidget(this), u"lstItems"_s);
    // Dragging is allowed, but eventFilter takes the drop, so the view never moves a row itself.
    lstItems->setDragDropMode(QAbstractItemView::InternalMove);
    lstItems->setDefaultDropAction(Qt::MoveAction);
    lstItems->setSelectionMode(QAbstractItemView::SingleSelection);
    lstItems->setToolTip(u" Click an item to make it current on its panel; drag to reorder. "_s);

    auto* edit = new QHBoxLayout;
    lblEdit = named(new QLabel(u"Parts:"_s, this), u"lblEdit"_s);
    txtEdit = named(new QLineEdit(this), u"txtEdit"_s);
    txtEdit->setToolTip(u" A song's parts in order (V1 C V2 C V3; empty for the Cycle order), a reference "
                        u"(John 3:16-18, John 3:36-4:2), a notice or a text's title. F2 goes here, Enter keeps "
                        u"it. "_s);
    cmdEditText = named(new QPushButton(u"Ed&it text..."_s, this), u"cmdEditText"_s);
    cmdEditText->setToolTip(u" The title and the body of the display text. "_s);
    // Shown only while a display text is the current row (showEditBox).
    cmdEditText->hide();
    edit->addWidget(lblEdit);
    edit->addWidget(txtEdit, 1);
    edit->addWidget(cmdEditText);

    auto* add = new QGridLayout;
    cmdAddSong = named(new QPushButton(u"Add &song"_s, this), u"cmdAddSong"_s);
    cmdAddVerse = named(new QPushButton(u"Add v&erse"_s, this), u"cmdAddVerse"_s);
    cmdAddNotice = named(new QPushButton(u"Add no&tice..."_s, this), u"cmdAddNotice"_s);
    cmdAddText = named(new QPushButton(u"Add te&xt..."_s, this), u"cmdAddText"_s);
    cmdAddText->setToolTip(u" A title and a body shown as Display Text shows them. "_s);
    cmdAddEvents = named(new QPushButton(u"Add e&vents"_s, this), u"cmdAddEvents"_s);
    cmdAddVerses = named(new QPushButton(u"Add verse &rotation"_s, this), u"cmdAddVerses"_s);
    cmdDelete = named(new QPushButton(u"&Delete"_s, this), u"cmdDelete"_s);
    cmdAddPdf = named(new QPushButton(u"Add &PDF..."_s, this), u"cmdAddPdf"_s);
    cmdAddPdf->setToolTip(u" A PDF shown a page at a time; Page Down goes on to the next page. "_s);
    cmdAddPictures = named(new QPushButton(u"Add pi&ctures..."_s, this), u"cmdAddPictures"_s);
    cmdAddPictures->setToolTip(u" A picture, or every picture of a folder, shown whole one at a time. "_s);
    cmdUp = named(new QPushButton(u"Move &up"_s, this), u"cmdUp"_s);
    cmdDown = named(new QPushButton(u"Move do&wn"_s, this), u"cmdDown"_s);
    cmdAddSong->setToolTip(u" Add the song on the song panel (Insert on the song panel). "_s);
    cmdAddVerse->setToolTip(u" Add the verse selected on the scripture panel (Insert on the scripture panel). "_s);
    add->addWidget(cmdAddSong, 0, 0);
    add->addWidget(cmdAddVerse, 0, 1);
    add->addWidget(cmdAddNotice, 0, 2);
    add->addWidget(cmdAddEvents, 1, 0);
    add->addWidget(cmdAddVerses, 1, 1);
    add->addWidget(cmdDelete, 1, 2);
    add->addWidget(cmdUp, 2, 0);
    add->addWidget(cmdDown, 2, 1);
    add->addWidget(cmdAddText, 2, 2);
    add->addWidget(cmdAddPdf, 3, 0);
    add->addWidget(cmdAddPictures, 3, 1);

    auto* step = new QHBoxLayout;
    cmdPrevious = named(new QPushButton(u"\u25C0 &Back"_s, this), u"cmdPrevious"_s);
    cmdNext = named(new QPushButton(u"&Next \u25B6"_s, this), u"cmdNext"_s);
    cmdPrevious->setToolTip(u" The step before (Page Up). "_s);
    cmdNext->setToolTip(u" The next part, then the next item (Page Down). "_s);
    QFont big = cmdNext->font();
    big.setBold(true);
    cmdNext->setFont(big);
    cmdNext->setMinimumHeight(36);
    cmdPrevious->setMinimumHeight(36);
    step->addWidget(cmdPrevious, 1);
    step->addWidget(cmdNext, 2);

    lblNow = named(new QLabel(u"On the screen now:"_s, this), u"lblNow"_s);
    lblNext = named(new QLabel(u"Next:"_s, this), u"lblNext"_s);
    picNow = named(new ServiceMiniature(this), u"picNow"_s);
    picNext = named(new ServiceMiniature(this), u"picNext"_s);

    // Now and Next side by side, each at the projection's shape: the list keeps the rest of the window's
    // height for the items.
    auto* pictures = new QGridLayout;
    pictures->addWidget(lblNow, 0, 0);
    pictures->addWidget(lblNext, 0, 1);
    pictures->addWidget(picNow, 1, 0);
    pictures->addWidget(picNext, 1, 1);
    pictures->setColumnStretch(0, 1);
    pictures->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lstItems, 1);
    layout->addLayout(edit);
    layout->addLayout(add);
    layout->addLayout(step);
    layout->addLayout(pictures);
    resize(460, 900);

    connect(lstItems, &QListWidget::itemClicked, this, &forService::lstItems_Click);
    connect(lstItems, &QListWidget::itemDoubleClicked, this, &forService::lstItems_DblClick);
    // fillList clears and refills the list, which changes the current row; it calls showEditBox
    // itself once it is done, so the calls made during the rebuild are skipped.
    connect(lstItems, &QListWidget::currentRowChanged, this, [this] {
        if (!m_filling)
            showEditBox();
    });
    // The drop is taken here: the order moves the item and the list is filled from it, so they never differ.
    lstItems->installEventFilter(this);
    // Both are watched because the drop reaches whichever of the two takes drops.
    lstItems->viewport()->installEventFilter(this);
    connect(txtEdit, &QLineEdit::returnPressed, this, &forService::txtEdit_Enter);
    connect(cmdNew, &QPushButton::clicked, this, &forService::cmdNew_Click);
    connect(cmdOpen, &QPushButton::clicked, this, &forService::cmdOpen_Click);
    connect(cmdSaveAs, &QPushButton::clicked, this, &forService::cmdSaveAs_Click);
    connect(cmdAddSong, &QPushButton::clicked, this, &forService::addCurrentSong);
    connect(cmdAddVerse, &QPushButton::clicked, this, &forService::addCurrentVerse);
    connect(cmdAddNotice, &QPushButton::clicked, this, &forService::cmdAddNotice_Click);
    connect(cmdAddText, &QPushButton::clicked, this, &forService::cmdAddText_Click);
    connect(cmdEditText, &QPushButton::clicked, this, &forService::cmdEditText_Click);
    connect(cmdAddPdf, &QPushButton::clicked, this, &forService::cmdAddPdf_Click);
    connect(cmdAddPictures, &QPushButton::clicked, this, &forService::cmdAddPictures_Click);
    connect(cmdAddEvents, &QPushButton::clicked, this, [this] { addItem(ServiceItem::of(ServiceItem::Kind::Events)); });
    connect(cmdAddVerses, &QPushButton::clicked, this, [this] { addItem(ServiceItem::of(ServiceItem::Kind::Verses)); });
    // With no row selected, currentRow is -1 and deleteItem ignores it.
    connect(cmdDelete, &QPushButton::clicked, this, [this] { deleteItem(lstItems->currentRow()); });
    connect(cmdUp, &QPushButton::clicked, this, [this] {
        const int row = lstItems->currentRow();
        // moveItem rejects a target outside the list, so Move up on the first row (0 to -1) or
        // Move down on the last does nothing.
        moveItem(row, row - 1);
    });
    connect(cmdDown, &QPushButton::clicked, this, [this] {
        const int row = lstItems->currentRow();
        moveItem(row, row + 1);
    });
    connect(cmdNext, &QPushButton::clicked, this, &forService::stepNext);
    connect(cmdPrevious, &QPushButton::clicked, this, &forService::stepPrevious);
    // The presenter's clicker sends Page Down and Page Up; they step wherever the focus is in this window.
    auto* next = new QShortcut(QKeySequence(StepNextKey), this);
    auto* back = new QShortcut(QKeySequence(StepBackKey), this);
    connect(next, &QShortcut::activated, this, &forService::stepNext);
    connect(back, &QShortcut::activated, this, &forService::stepPrevious);
    // F2 puts the focus in the edit box with its text selected, so typing replaces it.
    auto* toEdit = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(toEdit, &QShortcut::activated, this, [this] {
        txtEdit->setFocus();
        txtEdit->selectAll();
    });
}

// ---------------------------------------------------------------- the file

QString forService::defaultFile() const
{
    // The folder is made first, so newServiceFile looks in a folder that exists and the later save
    // can write there.
    const QString folder = servicesFolder(m_services.programDataFolder);
    QDir().mkpath(folder);
    // The today hook, when set, gives the date; else the current date in ISO form (yyyy-MM-dd).
    return newServiceFile(folder, m_services.today ? m_services.today() : QDate::currentDate().toString(Qt::ISODate));
}

void forService::openMostRecent()
{
    const QString last = LastServiceOrder.readOrDefault(m_services.store);
    // A new, empty service when there is no last file, when it has gone, or when it cannot be
    // opened (openFile has already said why).
    if (last.isEmpty() || !QFileInfo::exists(last) || !openFile(last))
        newService();
}

bool forService::openFile(const QString& path)
{
    // Read into a separate order, so a file that cannot be read leaves the current order and file
    // name as they were.
    ServiceOrder loaded;
    try {
        loaded.load(path, m_services.messages);
    } catch (const VersalumError& error) {
        m_services.messages.show(UserMessages::Icon::Exclamation,
            u"The service order \"%1\" could not be opened: %2"_s.arg(
                QDir::toNativeSeparators(path), error.description()));
        return false;
    }
    // Only on success does the loaded order replace the current one and its path become the file
    // to save to and to open at the next start.
    m_order = std::move(loaded);
    m_file = path;
    LastServiceOrder.write(m_services.store, path);
    // Loading does not look the items up; resolving here marks songs and references that are
    // missing, fills their parts, refreshes the list and asks for the miniatures.
    resolveAgain();
    return true;
}

void forService::newService()
{
    m_order.clear();
    m_file.clear(); // named when the first item is added, so no empty files pile up
    fillList();
}

bool forService::saveAs(const QString& path)
{
    // If the save fails, the old file name comes back, so later edits keep being saved where they
    // were before.
    const QString previous = m_file;
    m_file = path;
    if (!save()) {
        m_file = previous;
        return false;
    }
    // Refilled so the file label shows the new name.
    fillList();
    return true;
}

bool forService::save()
{
    // A new service gets its file only now, named by today's date through defaultFile.
    if (m_file.isEmpty())
        m_file = defaultFile();
    try {
        m_order.save(m_file);
    } catch (const VersalumError& error) {
        m_services.messages.show(UserMessages::Icon::Exclamation,
            u"The service order could not be saved to \"%1\": %2"_s.arg(
                QDir::toNativeSeparators(m_file), error.description()));
        return false;
    }
    // The file last saved is the one openMostRecent opens at the next start.
    LastServiceOrder.write(m_services.store, m_file);
    return true;
}

// Every edit is saved at once; when the save fails the message is shown, but the edit stays in
// memory and the list and miniatures are refreshed all the same.
void forService::changed()
{
    save();
    fillList();
    projectionChanged();
}

void forService::cmdNew_Click()
{
    newService();
    // newService does not ask for the miniatures itself, so the button does.
    projectionChanged();
}

void forService::cmdOpen_Click()
{
    const QString folder = servicesFolder(m_services.programDataFolder);
    QDir().mkpath(folder);
    const QString path = QFileDialog::getOpenFileName(
        this, u"Open Service Order"_s, folder, u"Service orders (*%1)"_s.arg(ServiceOrder::FileExtension));
    // openFile has already asked for the miniatures through resolveAgain; the zero timer makes the
    // two requests one refresh.
    if (!path.isEmpty() && openFile(path))
        projectionChanged();
}

void forService::cmdSaveAs_Click()
{
    const QString folder = servicesFolder(m_services.programDataFolder);
    QDir().mkpath(folder);
    // The dialog starts at the current file when there is one, else in the services folder.
    QString path = QFileDialog::getSaveFileName(this, u"Save Service Order As"_s, m_file.isEmpty() ? folder : m_file,
        u"Service orders (*%1)"_s.arg(ServiceOrder::FileExtension));
    if (path.isEmpty())
        return;
    // A name typed without the extension gets it: "Sunday" becomes "Sunday.vso", while
    // "Sunday.VSO" is kept as typed.
    if (!path.endsWith(ServiceOrder::FileExtension, Qt::CaseInsensitive))
        path += ServiceOrder::FileExtension;
    saveAs(path);
}

// ---------------------------------------------------------------- items

void forService::resolveAgain()
{
    // Every item is looked up again in the library and the Bible as they are now, then shown.
    m_order.resolve(m_services.console.lookup());
    fillList();
    projectionChanged();
}

void forService::songRenamed(const QString& from, const QString& to)
{
    // When no item names the song, there is nothing to save or redraw.
    if (m_order.renameSong(from, to) == 0)
        return;
    // renameSong resolves nothing, so the items are looked up again before changed saves and shows
    // them.
    m_order.resolve(m_services.console.lookup());
    changed();
}

void forService::addItem(ServiceItem item)
{
    // After the current item, so a song added during the service comes next; at the end before the service.
    const int current = m_order.position().item;
    // With item 2 current the new item goes in at 3, next in line; with no current item (-1) it
    // goes at the end.
    const int at = current >= 0 ? current + 1 : m_order.count();
    // add resolves nothing, so the new item is looked up before changed saves and lists it.
    m_order.add(std::move(item), at);
    m_order.resolve(m_services.console.lookup());
    changed();
    // After changed: fillList puts back the row selected before, and this then selects the new
    // item.
    lstItems->setCurrentRow(at);
}

void forService::addCurrentSong()
{
    // Nothing is added when the console has no song to give.
    if (const auto item = m_services.console.currentSong())
        addItem(*item);
}

void forService::addCurrentVerse()
{
    if (const auto item = m_services.console.currentVerse())
        addItem(*item);
}

void forService::cmdAddNotice_Click()
{
    bool ok = false;
    // The text is trimmed; Cancel, or a notice of blanks only, adds nothing.
    const QString text
        = QInputDialog::getText(this, u"Add Notice"_s, u"Text of the notice:"_s, QLineEdit::Normal, QString(), &ok)
              .trimmed();
    if (ok && !text.isEmpty())
        addItem(ServiceItem::of(ServiceItem::Kind::Notice, text));
}

// A modal dialog for a display text's title and body; title and body are written back only when OK
// is pressed, and then it returns true.
bool forService::askText(const QString& caption, QString& title, QString& body)
{
    QDialog dialog(this);
    dialog.setWindowTitle(caption);
    auto* titleBox = new QLineEdit(title, &dialog);
    auto* bodyBox = new QPlainTextEdit(&dialog);
    // The box shows line breaks as LF while the item keeps CR LF; the copy leaves the caller's
    // body untouched when the dialog is cancelled.
    bodyBox->setPlainText(QString(body).replace(u"\r\n"_s, u"\n"_s));
    // Tab moves to the next control instead of typing a tab into the body.
    bodyBox->setTabChangesFocus(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* titleLabel = new QLabel(u"&Title:"_s, &dialog);
    auto* bodyLabel = new QLabel(u"&Body:"_s, &dialog);
    titleLabel->setBuddy(titleBox);
    bodyLabel->setBuddy(bodyBox);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(titleLabel);
    layout->addWidget(titleBox);
    layout->addWidget(bodyLabel);
    layout->addWidget(bodyBox, 1);
    layout->addWidget(buttons);
    dialog.resize(480, 320);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    title = titleBox->text().trimmed();
    // Back to CR LF as the item keeps it: "a\nb" becomes "a\r\nb".
    body = bodyBox->toPlainText().replace(u'\n', u"\r\n"_s);
    return true;
}

bool forService::addText(const QString& title, const QString& body)
{
    // A text with neither a title nor a body is refused, and the caller names the problem; the
    // title is stored trimmed, the body as typed.
    if (title.trimmed().isEmpty() && body.trimmed().isEmpty())
        return false;
    ServiceItem item = ServiceItem::of(ServiceItem::Kind::Text, title.trimmed());
    item.body = body;
    addItem(std::move(item));
    return true;
}

bool forService::setText(int index, const QString& title, const QString& body)
{
    // Only an existing display text can be changed, and not to an empty title and body at once.
    if (index < 0 || index >= m_order.count() || m_order.item(index).kind != ServiceItem::Kind::Text
        || (title.trimmed().isEmpty() && body.trimmed().isEmpty()))
        return false;
    // The item is copied before it is removed: the order has no way shown here to change an item's
    // text in place, so the changed copy goes back at the same index.
    ServiceItem item = m_order.item(index);
    item.text = title.trimmed();
    item.body = body;
    // The position is kept before and put back after, so the current item and part stay as they
    // were whatever remove and add do to it.
    const ServicePosition at = m_order.position();
    m_order.remove(index);
    m_order.add(std::move(item), index);
    m_order.setPosition(at);
    m_order.resolve(m_services.console.lookup());
    changed();
    lstItems->setCurrentRow(index);
    return true;
}

void forService::cmdAddText_Click()
{
    QString title;
    QString body;
    // The message comes only when OK was pressed with both boxes empty; Cancel says nothing.
    if (askText(u"Add Text"_s, title, body) && !addText(title, body))
        m_services.messages.show(UserMessages::Icon::Exclamation, u"Type a title or a body for the text."_s);
}

void forService::cmdEditText_Click()
{
    const int row = lstItems->currentRow();
    // Acts only on a display text selected in the list.
    if (row < 0 || row >= m_order.count() || m_order.item(row).kind != ServiceItem::Kind::Text)
        return;
    QString title = m_order.item(row).text;
    QString body = m_order.item(row).body;
    if (askText(u"Edit Text"_s, title, body) && !setText(row, title, body))
        m_services.messages.show(UserMessages::Icon::Exclamation, u"Type a title or a body for the text."_s);
}

void forService::deleteItem(int index)
{
    if (index < 0 || index >= m_order.count())
        return;
    m_order.remove(index);
    changed();
    // The selection goes to the item that took the deleted one's place, or to the new last one;
    // with the list now empty, min(index, -1) gives -1, no row.
    lstItems->setCurrentRow(std::min(index, m_order.count() - 1));
}

void forService::moveItem(int from, int to)
{
    // Rows outside the list and a move onto itself are ignored.
    if (from < 0 || to < 0 || from >= m_order.count() || to >= m_order.count() || from == to)
        return;
    m_order.move(from, to);
    changed();
    lstItems->setCurrentRow(to);
}

void forService::lstItems_Drop(const QPoint& at)
{
    const QModelIndex target = lstItems->indexAt(at);
    // A drop below the last row moves the item to the end; with no row selected, -1 is refused by
    // moveItem.
    moveItem(lstItems->currentRow(), target.isValid() ? target.row() : m_order.count() - 1);
}

bool forService::eventFilter(QObject* watched, QEvent* event)
{
    // The drop reaches the list or its viewport, whichever takes drops.
    if ((watched == lstItems || watched == lstItems->viewport()) && event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        // With no drop action the view removes nothing; moveItem and changed rebuild the list from
        // the order instead.
        drop->setDropAction(Qt::IgnoreAction); // nothing for the view to remove afterwards
        drop->accept();
        const QPoint at = drop->position().toPoint();
        // indexAt takes viewport coordinates, so a drop that reached the list itself is mapped
        // into its viewport first.
        lstItems_Drop(watched == lstItems ? lstItems->viewport()->mapFrom(lstItems, at) : at);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool forService::editItem(int index, const QString& text)
{
    if (index < 0 || index >= m_order.count())
        return false;
    const ServiceItem& item = m_order.item(index);
    bool accepted = false;
    switch (item.kind) {
    case ServiceItem::Kind::Song:
        // setPartOrder changes nothing when a word is not V<n> or C<n>; the message then explains
        // the form.
        accepted = m_order.setPartOrder(index, text);
        if (!accepted)
            m_services.messages.show(UserMessages::Icon::Exclamation,
                u"Type the parts as V1 C V2 C V3: V and a verse number, C and a chorus number (C alone is "
                u"chorus 1), with spaces between. Leave the box empty for the Cycle order."_s);
        break;
    case ServiceItem::Kind::Scripture:
        // Only the form of the reference is checked here; whether the Bible has it is found by
        // resolve below, which marks it missing if not.
        accepted = ServiceOrder::parseRange(text).has_value();
        if (accepted) {
            // A copy made before remove, because `item` refers into the order and remove leaves
            // that reference dangling.
            ServiceItem changedItem = item;
            changedItem.text = text.trimmed();
            m_order.remove(index);
            m_order.add(changedItem, index);
        } else {
            m_services.messages.show(UserMessages::Icon::Exclamation,
                u"Type a reference as book chapter:verse, or a range: John 3:16-18, John 3:36-4:2."_s);
        }
        break;
    case ServiceItem::Kind::Notice: {
        // An empty notice is refused without a message, and the old text stays.
        accepted = !text.trimmed().isEmpty();
        if (accepted) {
            ServiceItem changedItem = item;
            changedItem.text = text.trimmed();
            m_order.remove(index);
            m_order.add(changedItem, index);
        }
        break;
    }
    // The box edits only the title; the body is copied so setText never reads it through a
    // reference into the order it changes. setText resolves and saves by itself.
    case ServiceItem::Kind::Text: return setText(index, text, QString(item.body));
    case ServiceItem::Kind::Events:
    case ServiceItem::Kind::Verses:
    case ServiceItem::Kind::Pdf:
    // These kinds have nothing to edit in the box, which showEditBox disables for them.
    case ServiceItem::Kind::Pictures: break;
    }
    if (!accepted)
        return false;
    // Looked up again so a song's parts follow the new order and a new reference is checked
    // against the Bible.
    m_order.resolve(m_services.console.lookup());
    changed();
    lstItems->setCurrentRow(index);
    return true;
}

void forService::txtEdit_Enter()
{
    editItem(lstItems->currentRow(), txtEdit->text());
}

void forService::showEditBox()
{
    const int row = lstItems->currentRow();
    const bool has = row >= 0 && row < m_order.count();
    // With no row, the kind counts as Events: the box is disabled, cleared and labelled "Parts:".
    const ServiceItem::Kind kind = has ? m_order.item(row).kind : ServiceItem::Kind::Events;
    const bool editable = has && kind != ServiceItem::Kind::Events && kind != ServiceItem::Kind::Verses
        && kind != ServiceItem::Kind::Pdf && kind != ServiceItem::Kind::Pictures;
    txtEdit->setEnabled(editable);
    cmdEditText->setVisible(has && kind == ServiceItem::Kind::Text);
    lblEdit->setText(kind == ServiceItem::Kind::Scripture ? u"Reference:"_s
            : kind == ServiceItem::Kind::Notice           ? u"Notice:"_s
            : kind == ServiceItem::Kind::Text             ? u"Title:"_s
                                                          : u"Parts:"_s);
    if (!editable) {
        txtEdit->clear();
        return;
    }
    const ServiceItem& item = m_order.item(row);
    if (kind == ServiceItem::Kind::Song) {
        txtEdit->setText(item.partOrder);
        // The placeholder shows the parts actually used, so an empty box still shows the song's
        // own order or the cycle order.
        txtEdit->setPlaceholderText(ServiceOrder::formatPartOrder(item.parts));
    } else {
        QString text = item.text;
        // The one-line box shows a notice's line breaks as spaces.
        txtEdit->setText(text.replace(u"\r\n"_s, u" "_s));
        txtEdit->setPlaceholderText({});
    }
}

QString forService::rowText(int index) const
{
    const ServiceItem& item = m_order.item(index);
    const ServicePosition at = m_order.position();
    // The current item is marked with a triangle; the other rows are indented by four spaces so
    // the captions line up.
    QString text = (at.item == index ? u"\u25B6 "_s : u"    "_s) + item.caption();
    // A missing PDF or pictures item names its own reason; a missing song or reference gets a
    // fixed one.
    if (item.missing && item.isMedia())
        return text + u"   (missing: %1)"_s.arg(item.problem);
    if (item.missing)
        return text
            + (item.kind == ServiceItem::Kind::Song ? u"   (missing: no song of this title)"_s
                                                    : u"   (missing: not in the Bible)"_s);
    if (item.isMedia()) {
        // A 200-page PDF would not fit its page numbers on a row: the page shown and the count.
        const int count = int(item.parts.size());
        // While a page is on the screen the row shows where it stands: part 4 of 12 reads "[5 of
        // 12]"; with nothing of it shown yet (part -1), the count.
        if (at.item == index && at.part >= 0)
            return text + u"   [%1 of %2]"_s.arg(at.part + 1).arg(count);
        return text + (item.kind == ServiceItem::Kind::Pdf ? u"   %1 page(s)"_s : u"   %1 picture(s)"_s).arg(count);
    }
    QStringList parts;
    for (std::size_t p = 0; p < item.parts.size(); ++p) {
        const QString label = item.parts[p].label();
        // Steps without a label (a page, a single step) add nothing, so notices, texts and
        // rotations show only their caption.
        if (label.isEmpty())
            continue;
        // The part on the screen is bracketed: "V1 [C1] V2 C1".
        parts << (at.item == index && at.part == int(p) ? u"[%1]"_s.arg(label) : label);
    }
    // A single verse's one label would only repeat the caption's reference, so the row shows the
    // caption alone.
    if (item.kind == ServiceItem::Kind::Scripture && parts.size() == 1)
        parts.clear();
    return parts.isEmpty() ? text : text + u"   "_s + parts.join(u' ');
}

void forService::setBoxFontSize(int points)
{
    for (QWidget* box : {static_cast<QWidget*>(lstItems), static_cast<QWidget*>(txtEdit)}) {
        QFont font = box->font();
        // Never smaller than the application's font.
        font.setPointSize(std::max(points, QApplication::font().pointSize()));
        box->setFont(font);
    }
    fillList(); // the rows carry their own font
}

void forService::fillList()
{
    // Set for the whole rebuild, so the list's own row changes do not reach showEditBox.
    m_filling = true;
    // The selected row is kept across the rebuild and put back, clamped to the new end: row 5 of
    // an order now 3 long becomes 2; -1 stays -1.
    const int row = lstItems->currentRow();
    lstItems->clear();
    const int current = m_order.position().item;
    for (int i = 0; i < m_order.count(); ++i) {
        auto* entry = new QListWidgetItem(rowText(i), lstItems);
        QFont font = lstItems->font();
        font.setBold(i == current);
        entry->setFont(font);
        // Red for a missing item wins over the current item's yellow background; a current item
        // that is missing is only bold.
        if (m_order.item(i).missing)
            entry->setForeground(QColor(0xB0, 0x1C, 0x1C));
        else if (i == current)
            entry->setBackground(QColor(0xFF, 0xE0, 0x80));
    }
    lstItems->setCurrentRow(std::min(row, m_order.count() - 1));
    m_filling = false;
    lblFile->setText(m_file.isEmpty() ? u"(new service order)"_s : QFileInfo(m_file).completeBaseName());
    showEditBox();
    // Back and Next are enabled only when there is a step for them to go to.
    cmdNext->setEnabled(m_order.nextStep().has_value());
    cmdPrevious->setEnabled(m_order.previousStep().has_value());
}

// ---------------------------------------------------------------- going through the service

void forService::showStep(ServicePosition step)
{
    // The position is set first so the rebuilt list brackets the new part; the console then shows
    // that item's part on its panel.
    m_order.setPosition(step);
    fillList();
    lstItems->setCurrentRow(step.item);
    m_services.console.show(m_order.item(step.item), step.part);
    projectionChanged();
}

bool forService::stepNext()
{
    const auto next = m_order.nextStep();
    // At the end (or the beginning) nothing changes; the result says whether a step was taken.
    if (next)
        showStep(*next);
    return next.has_value();
}

bool forService::stepPrevious()
{
    const auto previous = m_order.previousStep();
    if (previous)
        showStep(*previous);
    return previous.has_value();
}

void forService::chooseItem(int index)
{
    if (index < 0 || index >= m_order.count())
        return;
    // The item becomes current with nothing of it shown, so Next shows its first part.
    m_order.setCurrent(index);
    fillList();
    lstItems->setCurrentRow(index);
    // A missing item is made current in the list but is not sent to a panel.
    if (!m_order.item(index).missing)
        m_services.console.select(m_order.item(index));
    projectionChanged();
}

void forService::lstItems_Click()
{
    chooseItem(lstItems->currentRow());
}

void forService::lstItems_DblClick()
{
    // A double click chooses the item and shows its first step at once.
    chooseItem(lstItems->currentRow());
    stepNext();
}

// ---------------------------------------------------------------- miniatures

void forService::projectionChanged()
{
    // A hidden window does not refresh its miniatures; while visible, the timer gathers the
    // requests of one pass into one refresh.
    if (isVisible())
        m_refresh.start();
}

void forService::refreshMiniatures()
{
    // The projection hook may be unset or may have no window to give.
    const forProjection* projection = m_services.projection ? m_services.projection() : nullptr;
    if (!projection || !m_services.screen) {
        picNow->setNote(u"No projection"_s);
        picNext->setNote(u"No projection"_s);
        return;
    }
    const ProjectionLayout& live = projection->layout();
    const QImage slideNow = m_services.slideShown ? m_services.slideShown() : QImage();
    // Now shows, in this order: a PDF page or picture on the screen, the rendered video frame with
    // its text when a video background is loaded, else the live picture.
    if (!slideNow.isNull())
        picNow->setSlide(slideNow, projection->size());
    else if (projection->motion() && projection->motion()->isLoaded())
        picNow->setSlide(projection->renderPicture(), projection->size()); // the video's frame behind the text
    else
        picNow->setPicture(live.picture, projection->size());

    const auto next = m_order.nextStep();
    // No next step: the end note in place of a picture.
    if (!next) {
        picNext->setNote(EndNote);
        return;
    }
    const auto preview = m_services.console.preview(m_order.item(next->item), next->part);
    // A step the console gives no preview for shows the rotation note.
    if (!preview) {
        picNext->setNote(RotationNote);
        return;
    }
    if (preview->slide) {
        // A slide's key is its file and page; the same key while a slide or picture is already
        // shown means the image is left as it is. A fresh miniature starts with the note " ", so
        // its first slide is always drawn.
        const QString key = u"slide\n%1\n%2"_s.arg(preview->slide->file).arg(preview->slide->page);
        if (key == m_nextKey && picNext->note().isEmpty())
            return;
        m_nextKey = key;
        // At the miniature's real pixels, which a scaled screen has more of than its size.
        const QSize pixels = picNext->size() * picNext->devicePixelRatioF();
        const QImage image = m_services.slideImage ? m_services.slideImage(*preview->slide, pixels) : QImage();
        // When no image can be made, the step's title is shown as a note.
        if (image.isNull())
            picNext->setNote(preview->content.title);
        else
            picNext->setSlide(image, projection->size());
        return;
    }
    // Given before the key check, so the video behind the next words keeps moving even when the
    // layout is kept; setVideoFrame ignores a frame it already has.
    if (projection->motion() && projection->motion()->isLoaded())
        picNext->setVideoFrame(projection->backgroundFrame(projection->size())); // the video behind the next words
    // The same key while a picture is shown means the layout would come out the same, so the
    // costly layout is skipped.
    const QString key = previewKey(*preview, m_services.projectionState, live);
    if (key == m_nextKey && picNext->note().isEmpty())
        return;
    m_nextKey = key;
    // A copy of the live state, or a default one when none is given; previewPicture lays out on a
    // copy of it, so the projection itself is not touched.
    const ProjectionState state = m_services.projectionState ? *m_services.projectionState : ProjectionState {};
    picNext->setPicture(previewPicture(live, state, *m_services.screen, *preview), projection->size());
}

void forService::closeEvent(QCloseEvent* event)
{
    // Listeners are told first; the window then closes as usual.
    emit closed();
    event->accept();
}

// ---------------------------------------------------------------- PDF and pictures

void forService::addMedia(ServiceItem::Kind kind, const QString& path)
{
    // An empty path (the file dialog cancelled) adds nothing.
    if (path.isEmpty())
        return;
    // The path is stored normalized: "C:/a/../b.pdf" becomes "C:/b.pdf".
    ServiceItem item = ServiceItem::of(kind, QDir::cleanPath(path));
    addItem(item);
    // addItem has selected the new row and resolve has checked the file, so a missing item here is
    // the new one and its problem says why.
    const int row = lstItems->currentRow();
    if (row >= 0 && row < m_order.count() && m_order.item(row).missing)
        m_services.messages.show(UserMessages::Icon::Exclamation,
            u"\"%1\" cannot be shown: %2."_s.arg(QFileInfo(path).fileName(), m_order.item(row).problem));
}

void forService::cmdAddPdf_Click()
{
    addMedia(ServiceItem::Kind::Pdf,
        QFileDialog::getOpenFileName(this, u"Add a PDF"_s, QString(), u"PDF files (*.pdf *.PDF)"_s));
}

void forService::cmdAddPictures_Click()
{
    // One picture, or Cancel there to choose a folder whose pictures are shown one after another.
    const QString file = QFileDialog::getOpenFileName(this, u"Add a picture (Cancel to choose a folder)"_s, QString(),
        u"Pictures (*.jpg *.jpeg *.png *.gif *.bmp *.webp *.JPG *.JPEG *.PNG *.GIF *.BMP *.WEBP)"_s);
    // A picture chosen adds that one file; Cancel opens the folder dialog, and Cancel there too
    // gives an empty path, so nothing is added.
    if (!file.isEmpty()) {
        addMedia(ServiceItem::Kind::Pictures, file);
        return;
    }
    addMedia(ServiceItem::Kind::Pictures, QFileDialog::getExistingDirectory(this, u"Add a folder of pictures"_s));
}
