/*
 * A modal, fixed-size About dialog. The constructor creates and places every label and the OK
 * button in twips, but leaves the title, version and size texts empty. Init fills them in and
 * centres the box over its owner, so it must be called before the box is shown. A small label in
 * the bottom-right corner has this dialog as its event filter. Releasing the mouse on it shows the
 * otherwise hidden label that gives the owner's geometry.
 */
#include "console/widgets/forAbout.h"

#include "base/DataFolders.h"
#include "base/Twips.h"
#include "ui/WidgetHelpers.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

#ifndef VERSALUM_VERSION
// Used when the build gives no version, so versionText still has three parts to show.
#define VERSALUM_VERSION "0.0.0"
#endif

forAbout::forAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(u"forAbout"_s);
    setWindowTitle(u"About"_s);
    setModal(true);
    // 6000 by 4000 twips. The corner label below is placed from these same two numbers, so it
    // stays in the corner only while they match.
    setFixedSize(Twips::toPixels(6000), Twips::toPixels(4000));

    lblTitle = new QLabel(this);
    lblTitle->setObjectName(u"lblTitle"_s);
    QFont big = lblTitle->font();
    // The title font is 1.8 times the label's default point size, in bold.
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    lblTitle->setFont(big);
    lblTitle->setAlignment(Qt::AlignCenter);
    placeTw(lblTitle, 240, 180, 5520, 600);

    lblVersion = new QLabel(this);
    lblVersion->setObjectName(u"lblVersion"_s);
    lblVersion->setAlignment(Qt::AlignCenter);
    placeTw(lblVersion, 240, 840, 5520, 300);

    lblSongbook = new QLabel(this);
    lblSongbook->setObjectName(u"lblSongbook"_s);
    lblSongbook->setAlignment(Qt::AlignCenter);
    placeTw(lblSongbook, 240, 1170, 5520, 300);

    lblCredit = new QLabel(CrossReferenceCredit, this);
    lblCredit->setObjectName(u"lblCredit"_s);
    lblCredit->setWordWrap(true);
    lblCredit->setAlignment(Qt::AlignCenter);
    placeTw(lblCredit, 240, 1560, 5520, 780);

    lblLicence = new QLabel(LicenceNotice, this);
    lblLicence->setObjectName(u"lblLicence"_s);
    lblLicence->setWordWrap(true);
    lblLicence->setAlignment(Qt::AlignCenter);
    placeTw(lblLicence, 240, 2370, 5520, 480);

    lblSize = new QLabel(this);
    lblSize->setObjectName(u"lblSize"_s);
    // Stays hidden until the corner label is clicked; see eventFilter.
    lblSize->hide();
    placeTw(lblSize, 240, 3460, 3000, 300);

    cmdOK = new QPushButton(u"OK"_s, this);
    cmdOK->setObjectName(u"cmdOK"_s);
    cmdOK->setDefault(true);
    placeTw(cmdOK, 2400, 2920, 1200, 405);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    // A small invisible corner that reveals the console's place, for support calls.
    lblShow = new QLabel(this);
    lblShow->setObjectName(u"lblShow"_s);
    placeTw(lblShow, 6000 - 255, 4000 - 255, 255, 255);
    // Sends the corner label's events through eventFilter below.
    lblShow->installEventFilter(this);
}

QString forAbout::versionText(const QString& version)
{
    // "8.1" splits into ["8","1"] and is padded to ["8","1","0"], giving "Version 8.1.0". toInt
    // turns "08" into 8 and any non-number into 0. Parts after the third are ignored.
    QStringList parts = version.split(u'.');
    while (parts.size() < 3)
        parts << u"0"_s;
    return u"Version "_s + QString::number(parts[0].toInt()) + u'.' + QString::number(parts[1].toInt()) + u'.'
        + QString::number(parts[2].toInt());
}

QString forAbout::sizeText(const QRect& owner)
{
    return u"X:%1 Y:%2 W:%3 H:%4"_s.arg(owner.x()).arg(owner.y()).arg(owner.width()).arg(owner.height());
}

void forAbout::Init(QWidget* owner, const QString& title)
{
    lblTitle->setText(title);
    lblVersion->setText(versionText(QString::fromLatin1(VERSALUM_VERSION)));
    lblSongbook->setText(u"Hymnal version: "_s + DataFolders::DataVersion);
    // With a null owner the texts are still set, but the size label stays empty and the box keeps
    // its place.
    if (owner) {
        const QRect frame = owner->frameGeometry();
        lblSize->setText(sizeText(frame));
        // Puts the dialog's centre on the owner frame's centre by moving its top-left corner back
        // by half its own size.
        move(frame.center() - QPoint(width() / 2, height() / 2));
    }
}

bool forAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblShow && event->type() == QEvent::MouseButtonRelease)
        lblSize->show();
    // Showing the label does not consume the event; it still goes on to the base class.
    return QDialog::eventFilter(watched, event);
}
