#pragma once

#include "songs/SongPart.h"
#include <QByteArray>

#include <QChar>
#include <QString>
#include <variant>

// What the remote's buttons ask for. Each is carried out by the console's own controls.
struct RemoteCommand {
    enum class Action { Next, Previous, ShowPart, Blank, Black, ShowReference };
    Action action = Action::Next;
    PartKind partKind = PartKind::Verse; // ShowPart
    int partNumber = 0; // ShowPart: 1..14 for verses, 1..6 for choruses
    QString reference; // ShowReference: "John 3 16", as typed in the quick-select box
};

// The answer to a request: an HTTP status and a sentence for the person holding the phone.
struct RemoteReply {
    int status = 200;
    QString message;
};

// Reads a command's JSON body; a reply with a 4xx status says what is wrong with it.
std::variant<RemoteCommand, RemoteReply> parseRemoteCommand(const QByteArray& body);
// The PIN of a login body {"pin": "1234"}; a reply when the body is not one.
std::variant<QString, RemoteReply> parseLogin(const QByteArray& body);

// How the remote reaches the console: the program drives the console's buttons and panels, tests give a fake.
class RemoteControl {
public:
    virtual ~RemoteControl() = default;
    virtual RemoteReply perform(const RemoteCommand& command) = 0;
};
