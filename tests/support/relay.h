#pragma once
// A TCP relay on 127.0.0.1 between the program and a server, for the tests of what the
// program does when its link to the server misbehaves. It passes every byte on both ways
// (forward), can stop passing anything on while keeping every link open (hold: a
// stalled network, whose ends still see their link up), end every link at once with a
// reset (cut: a dropped network), or pass each chunk on a while after it came (delay: a
// slow network). A hold or a cut can wait for the program to send given bytes (a
// statement's text): the chunk that holds them is passed on, and then the links are held
// or cut, or the program is sent bytes no server sends before its link ends (a link that
// breaks in other words than a reset). Links opened while the relay holds are held too; a cut ends only the links of
// that moment, and new ones pass again.
//
// The relay runs on a thread of its own; every call returns at once.
#include "data/db.h"

#include <QByteArray>
#include <QString>

#include <memory>

class Relay {
public:
    // Listens on a free port of 127.0.0.1 and relays each connection to `host`:`port`.
    Relay(const QString& host, int port);
    ~Relay();
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;

    // The port the program connects to.
    int port() const;

    // Passes everything on again, what was held first.
    void forward();
    // Passes nothing on, either way, until told otherwise; every link stays open.
    void hold();
    // Ends every open link with a reset, on both sides.
    void cut();
    // Ends every open link and refuses new ones (each reset as it comes), as a server that
    // stopped; forward() takes them again.
    void down();
    // Passes each chunk on `ms` after it came (0: at once).
    void delay(int ms);
    // Once the program sends `bytes`, that chunk passes on and then every link is held
    // (or cut).
    void holdAfter(const QByteArray& bytes);
    void cutAfter(const QByteArray& bytes);
    void garbleAfter(const QByteArray& bytes);
    // Whether the bytes holdAfter or cutAfter waits for were sent.
    bool triggered() const;
    // How many links the relay took since it started.
    int links() const;
    // How many round trips passed through it since it started: turns where the program
    // sent and the server then answered, over every link. A reply that comes in several
    // chunks, or a request sent in several, is one turn; what the server sends unasked
    // counts none.
    int roundTrips() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// `server` reached through `relay`, which listens on this same machine: unencrypted, since
// the relay reads what passes (the statements and values it waits for).
Db::Server throughRelay(const Db::Server& server, const Relay& relay);
