/*
 * Turns the JSON bodies the remote sends into a command or a login PIN, or into a 400 reply whose
 * sentence tells the person at the phone what is wrong. Both parsers first go through readObject,
 * so any body that is not a JSON object is refused the same way. Each parser then checks only the
 * fields that its action needs.
 */
#include "remote/RemoteCommand.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {
// Counted after simplified(), so a run of spaces inside the reference counts as one character.
constexpr int MaxReferenceLength = 60;

std::variant<QJsonObject, RemoteReply> readObject(const QByteArray& body)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // A top-level array, number or string parses without error but is still refused here.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return RemoteReply {400, u"The request is not a JSON object."_s};
    return document.object();
}
} // namespace

std::variant<RemoteCommand, RemoteReply> parseRemoteCommand(const QByteArray& body)
{
    const auto read = readObject(body);
    if (const auto* reply = std::get_if<RemoteReply>(&read))
        return *reply;
    const QJsonObject json = std::get<QJsonObject>(read);
    const QJsonValue action = json.value(u"action"_s);
    if (!action.isString())
        return RemoteReply {400, u"The request names no action."_s};
    const QString name = action.toString();
    RemoteCommand command;
    if (name == u"next") {
        command.action = RemoteCommand::Action::Next;
    } else if (name == u"previous") {
        command.action = RemoteCommand::Action::Previous;
    } else if (name == u"blank") {
        command.action = RemoteCommand::Action::Blank;
    } else if (name == u"black") {
        command.action = RemoteCommand::Action::Black;
    } else if (name == u"part") {
        // Anchored to the whole text: "$" alone would let a trailing newline through.
        static const QRegularExpression partForm(QRegularExpression::anchoredPattern(u"V(1[0-4]|[1-9])|C[1-6]"_s));
        const QJsonValue part = json.value(u"part"_s);
        // A value that is not a string becomes an empty string, which the pattern cannot match, so
        // one test below catches both cases.
        const auto match = partForm.match(part.toString());
        if (!part.isString() || !match.hasMatch())
            return RemoteReply {400, u"The part must be V1 to V14 or C1 to C6."_s};
        command.action = RemoteCommand::Action::ShowPart;
        command.partKind = part.toString().startsWith(u'V') ? PartKind::Verse : PartKind::Chorus;
        // The digits after the letter: "V12" gives 12 and "C3" gives 3. The pattern has already
        // limited their range.
        command.partNumber = part.toString().mid(1).toInt();
    } else if (name == u"reference") {
        const QJsonValue reference = json.value(u"reference"_s);
        // simplified() trims the ends and folds inner whitespace, so "  John   3 16 " is kept as
        // "John 3 16".
        const QString text = reference.toString().simplified();
        if (!reference.isString() || text.isEmpty())
            return RemoteReply {400, u"Type a reference such as John 3 16."_s};
        if (text.size() > MaxReferenceLength)
            return RemoteReply {400, u"The reference is too long."_s};
        // Apart from letters and digits, only space, colon, full stop, comma and hyphen pass; any
        // other character ends the request.
        for (QChar c : text)
            if (!(c.isLetterOrNumber() || c == u' ' || c == u':' || c == u'.' || c == u',' || c == u'-'))
                return RemoteReply {400, u"A reference holds letters, numbers, spaces and : only."_s};
        command.action = RemoteCommand::Action::ShowReference;
        command.reference = text;
    } else {
        return RemoteReply {400, u"Unknown action."_s};
    }
    return command;
}

std::variant<QString, RemoteReply> parseLogin(const QByteArray& body)
{
    const auto read = readObject(body);
    if (const auto* reply = std::get_if<RemoteReply>(&read))
        return *reply;
    const QJsonValue pin = std::get<QJsonObject>(read).value(u"pin"_s);
    // Only the type and a 64-character ceiling are checked here. An empty string passes and is
    // left to the hash comparison.
    if (!pin.isString() || pin.toString().size() > 64)
        return RemoteReply {400, u"The request carries no PIN."_s};
    return pin.toString();
}
