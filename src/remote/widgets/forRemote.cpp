/*
 * A tool window for the remote server's settings. The constructor fills every field from
 * Services::settings, and showAddresses turns the chosen address and port into the URLs to type on
 * a phone. On Save, formSettings checks the form and builds a RemoteSettings, which is passed to
 * the apply callback. Only when both succeed does the window keep those settings as its own and
 * clear the PIN box. The stage-message buttons send through the stageMessage callback without
 * saving, and refreshStatus and showNote let the owner push live text into the window.
 */
#include "remote/widgets/forRemote.h"

#include "remote/StageState.h"

#include "ui/WidgetHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

forRemote::forRemote(Services services, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_services(std::move(services))
{
    setObjectName(u"forRemote"_s);
    setWindowTitle(u"Remote"_s);
    const RemoteSettings& s = m_services.settings;

    chkEnabled = named(new QCheckBox(u"Serve the stage view and the phone remote"_s, this), u"chkEnabled"_s);
    chkEnabled->setChecked(s.enabled);
    txtPort = named(new QSpinBox(this), u"txtPort"_s);
    txtPort->setRange(1024, 65535);
    txtPort->setValue(s.port);
    cboAddress = named(new QComboBox(this), u"cboAddress"_s);
    // The empty data of "All interfaces" is what formSettings stores as listenAddress and what
    // showAddresses reads as "list every address".
    cboAddress->addItem(u"All interfaces"_s, QString());
    for (const QString& address : m_services.addresses)
        cboAddress->addItem(address, address);
    // A stored address that this machine no longer offers is still added as an item, so opening
    // the window and saving does not quietly switch to another interface.
    if (!s.listenAddress.isEmpty() && cboAddress->findData(s.listenAddress) < 0)
        cboAddress->addItem(s.listenAddress, s.listenAddress);
    // std::max turns findData's -1 (no match) into index 0, "All interfaces".
    cboAddress->setCurrentIndex(std::max(0, cboAddress->findData(s.listenAddress)));
    chkStage = named(new QCheckBox(u"Stage view without a PIN"_s, this), u"chkStage"_s);
    chkStage->setChecked(s.stageView);
    txtPin = named(new QLineEdit(this), u"txtPin"_s);
    txtPin->setEchoMode(QLineEdit::Password);
    txtPin->setMaxLength(RemoteSettings::MaximumPinLength);
    // The validator lets only digits in, and setMaxLength caps the count; the minimum length is
    // checked by RemoteSettings::pinProblem when saving.
    txtPin->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), txtPin));
    // The PIN itself is never shown. The placeholder only tells whether one is already stored.
    txtPin->setPlaceholderText(s.hasPin() ? u"unchanged"_s : u"at least 4 digits"_s);
    lblAddresses = named(new QLabel(this), u"lblAddresses"_s);
    lblAddresses->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblAddresses->setWordWrap(true);
    // Browsers on phones would refuse a certificate this computer made for itself, so the remote is plain HTTP:
    // the operator should know that it is meant for a network where nobody listens in.
    lblPlainHttp = named(new QLabel(u"The connection is plain HTTP, not encrypted: use the remote only on the "
                                    "church's own network, where the PIN and the texts cannot be overheard."_s,
                             this),
        u"lblPlainHttp"_s);
    lblPlainHttp->setWordWrap(true);
    lblStatus = named(new QLabel(this), u"lblStatus"_s);
    lblError = named(new QLabel(this), u"lblError"_s);
    lblError->setWordWrap(true);
    lblError->setStyleSheet(u"color: #b01c1c;"_s);
    // The lower third streaming software shows over its video.
    const LowerThirdStyle& l = s.lowerThird;
    txtLowerFont = named(new QLineEdit(l.font, this), u"txtLowerFont"_s);
    txtLowerFont->setMaxLength(64);
    txtLowerSize = named(new QSpinBox(this), u"txtLowerSize"_s);
    txtLowerSize->setRange(LowerThirdStyle::MinimumSize, LowerThirdStyle::MaximumSize);
    txtLowerSize->setSuffix(u" px"_s);
    txtLowerSize->setValue(l.size);
    const auto colorBox = [this](const QString& name, const QString& value) {
        auto* box = named(new QLineEdit(value, this), name);
        box->setMaxLength(7);
        // This accepts partial input such as "#" or "#FFF" while typing; whether the colour is a
        // full #RRGGBB is decided later by checkedColor in formSettings.
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(u"#[0-9A-Fa-f]{0,6}"_s), box));
        return box;
    };
    txtLowerColor = colorBox(u"txtLowerColor"_s, l.textColor);
    txtLowerBack = colorBox(u"txtLowerBack"_s, l.backColor);
    txtLowerOpacity = named(new QSpinBox(this), u"txtLowerOpacity"_s);
    txtLowerOpacity->setRange(0, 100);
    txtLowerOpacity->setSuffix(u" %"_s);
    txtLowerOpacity->setValue(l.backOpacity);
    cboLowerLines = named(new QComboBox(this), u"cboLowerLines"_s);
    cboLowerLines->addItem(u"One line"_s, 1);
    cboLowerLines->addItem(u"Two lines"_s, 2);
    // Any stored value other than 1 shows "Two lines", so saving writes 1 or 2.
    cboLowerLines->setCurrentIndex(l.lines == 1 ? 0 : 1);
    txtServiceStart = named(new QLineEdit(s.serviceStart, this), u"txtServiceStart"_s);
    txtServiceStart->setMaxLength(5);
    txtServiceStart->setPlaceholderText(u"HH:MM, empty for no countdown"_s);
    // This only limits the characters to digits and ':'. Whether the text is a valid time is left
    // to checkedServiceStart.
    txtServiceStart->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9:]*"_s), txtServiceStart));
    txtStageMessage = named(new QLineEdit(m_services.stageMessageNow, this), u"txtStageMessage"_s);
    txtStageMessage->setMaxLength(StageNotes::MaxMessage);
    txtStageMessage->setPlaceholderText(u"Shown on the stage screens only, e.g. \"wrap up\""_s);
    cmdSendStage = named(new QPushButton(u"Send to s&tage"_s, this), u"cmdSendStage"_s);
    cmdClearStage = named(new QPushButton(u"Cl&ear"_s, this), u"cmdClearStage"_s);
    cmdSave = named(new QPushButton(u"&Save"_s, this), u"cmdSave"_s);
    cmdSave->setDefault(true);
    cmdClose = named(new QPushButton(u"&Close"_s, this), u"cmdClose"_s);

    auto* form = new QFormLayout;
    form->addRow(chkEnabled);
    form->addRow(u"&Port:"_s, txtPort);
    form->addRow(u"&Listen on:"_s, cboAddress);
    form->addRow(chkStage);
    form->addRow(u"P&IN:"_s, txtPin);
    form->addRow(new QLabel(u"Lower third for streaming (no PIN, like the stage view):"_s, this));
    form->addRow(u"&Font:"_s, txtLowerFont);
    form->addRow(u"Si&ze:"_s, txtLowerSize);
    form->addRow(u"&Text colour:"_s, txtLowerColor);
    form->addRow(u"&Band colour:"_s, txtLowerBack);
    form->addRow(u"Band &opacity:"_s, txtLowerOpacity);
    form->addRow(u"Li&nes:"_s, cboLowerLines);
    form->addRow(new QLabel(u"Stage view:"_s, this));
    form->addRow(u"Service St&art:"_s, txtServiceStart);
    auto* messageRow = new QHBoxLayout;
    messageRow->addWidget(txtStageMessage, 1);
    messageRow->addWidget(cmdSendStage);
    messageRow->addWidget(cmdClearStage);
    form->addRow(u"&Message:"_s, messageRow);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(lblAddresses);
    layout->addWidget(lblPlainHttp);
    layout->addWidget(lblStatus);
    layout->addWidget(lblError);
    layout->addLayout(buttons);

    connect(cmdSave, &QPushButton::clicked, this, &forRemote::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(txtPort, &QSpinBox::valueChanged, this, &forRemote::txtPort_Change);
    connect(cmdSendStage, &QPushButton::clicked, this, &forRemote::cmdSendStage_Click);
    connect(cmdClearStage, &QPushButton::clicked, this, &forRemote::cmdClearStage_Click);
    connect(txtStageMessage, &QLineEdit::returnPressed, this, &forRemote::cmdSendStage_Click);
    // The address box reuses the port's slot, so the listed URLs follow either change before
    // anything is saved.
    connect(cboAddress, &QComboBox::currentIndexChanged, this, &forRemote::txtPort_Change);
    showAddresses();
    refreshStatus();
}

void forRemote::txtPort_Change()
{
    showAddresses();
}

// What to type on the phone or tablet.
void forRemote::showAddresses()
{
    QStringList hosts;
    const QString chosen = cboAddress->currentData().toString();
    if (!chosen.isEmpty())
        hosts.append(chosen);
    else
        hosts = m_services.addresses;
    QStringList lines;
    for (const QString& host : hosts) {
        const QString shown = host.contains(u':') ? u'[' + host + u']' : host;
        lines.append(u"http://%1:%2/stage"_s.arg(shown).arg(txtPort->value()));
        lines.append(u"http://%1:%2/remote"_s.arg(shown).arg(txtPort->value()));
        lines.append(u"http://%1:%2/lower-third"_s.arg(shown).arg(txtPort->value()));
    }
    // This is reached with an empty list only when "All interfaces" is chosen and
    // Services::addresses is empty.
    lblAddresses->setText(lines.isEmpty() ? u"This computer shows no network address."_s : lines.join(u'\n'));
}

void forRemote::refreshStatus()
{
    // The status callback is optional; without it the label stays blank.
    lblStatus->setText(m_services.status ? m_services.status() : QString());
}

RemoteSettings forRemote::formSettings(QString* problem) const
{
    // Starting from the stored settings keeps the fields this form does not edit, and keeps the
    // stored PIN unless a new one is typed. The caller must pass an empty problem string, since
    // only a non-empty one is treated as a failure.
    RemoteSettings s = m_services.settings;
    s.enabled = chkEnabled->isChecked();
    s.port = txtPort->value();
    s.listenAddress = cboAddress->currentData().toString();
    s.stageView = chkStage->isChecked();
    LowerThirdStyle& l = s.lowerThird;
    const QString font = LowerThirdStyle::checkedFont(txtLowerFont->text());
    const QString color = LowerThirdStyle::checkedColor(txtLowerColor->text());
    const QString back = LowerThirdStyle::checkedColor(txtLowerBack->text());
    const QString start = RemoteSettings::checkedServiceStart(txtServiceStart->text());
    // checkedServiceStart returns "" both for an empty box and for a rejected time. The
    // trimmed-text test tells the two apart: a blank box means no countdown, while a text that is
    // typed but rejected is a problem.
    if (start.isEmpty() && !txtServiceStart->text().trimmed().isEmpty())
        *problem = u"The service start is written HH:MM, for example 10:30, or left empty."_s;
    else if (font.isEmpty())
        *problem = u"The lower third's font must be a font's name: letters, digits, spaces, \"-\" and \"_\"."_s;
    else if (color.isEmpty() || back.isEmpty())
        *problem = u"The lower third's colours are written #RRGGBB, for example #FFFFFF for white."_s;
    // The first problem returns with the lower-third and service-start fields not yet copied. The
    // caller drops s whenever problem is non-empty.
    if (!problem->isEmpty())
        return s;
    s.serviceStart = start;
    l.font = font;
    l.size = txtLowerSize->value();
    l.textColor = color;
    l.backColor = back;
    l.backOpacity = txtLowerOpacity->value();
    l.lines = cboLowerLines->currentData().toInt();
    const QString pin = txtPin->text();
    // A typed PIN replaces the stored one only if pinProblem finds nothing wrong with it. An empty
    // box leaves the stored PIN as it is.
    if (!pin.isEmpty()) {
        *problem = RemoteSettings::pinProblem(pin);
        if (problem->isEmpty())
            s.setPin(pin);
    } else if (s.enabled && !s.hasPin()) {
        *problem = u"Choose a PIN of at least %1 digits before switching the remote on."_s.arg(
            RemoteSettings::MinimumPinLength);
    }
    return s;
}

void forRemote::cmdSave_Click()
{
    QString problem;
    const RemoteSettings s = formSettings(&problem);
    // apply can still fail, for example when the port is taken, and its message goes to the same
    // label. Without an apply callback, a valid form is accepted as it is.
    if (problem.isEmpty() && m_services.apply)
        problem = m_services.apply(s);
    lblError->setText(problem);
    if (!problem.isEmpty())
        return;
    // The window's copy of the settings changes only after success, so the next formSettings
    // builds on what was actually applied.
    m_services.settings = s;
    // The new PIN is stored by now, so the box is emptied and marked "unchanged"; leaving it
    // filled would set the PIN again on the next save.
    txtPin->clear();
    txtPin->setPlaceholderText(u"unchanged"_s);
    refreshStatus();
}

void forRemote::cmdSendStage_Click()
{
    if (m_services.stageMessage)
        m_services.stageMessage(StageNotes::checkedMessage(txtStageMessage->text()));
}

void forRemote::cmdClearStage_Click()
{
    txtStageMessage->clear();
    // An empty string takes the line off the stage screens.
    if (m_services.stageMessage)
        m_services.stageMessage(QString());
}

void forRemote::showNote(const QString& note)
{
    // The note shares lblError with save problems, so the next Save replaces it, or clears it when
    // the save succeeds.
    lblError->setText(note);
}
