#pragma once
// Document numbers. The counters live in the one row of datos_generales, each the
// NEXT number of its series. A window shows a proposal read from them; the save
// takes the number inside its own write transaction, so two PCs saving at once get
// two numbers, and a unique index on (type code, number) of doc_venta makes a
// repeated number impossible. Numbers are 64-bit and a counter never moves back.
#include "base/outcome.h"
#include "data/statement_cache.h"
#include "documents/model/profile.h"

#include <QSqlDatabase>
#include <optional>

namespace Numbering {

// The largest value a counter holds (the next number of its series), and so the
// largest number a stored document is looked up by.
inline constexpr qint64 kMaxNumber = 999'999'999'999LL;
// The largest number a document takes, typed or counted: its counter then holds the
// number after it, which every reader of the counter still accepts.
inline constexpr qint64 kLastDocumentNumber = kMaxNumber - 1;

// What a window shows before the save: the chosen type's next number, and the
// guide number where the window shows one. No number when the type is numbered by
// hand. Not ok, with the message, when a counter cannot be read (no row, empty or
// out of range): the window then shows no number, never 0.
struct Proposal : Outcome {
    std::optional<qint64> number;
    std::optional<qint64> guideNumber;
};
Proposal propose(QSqlDatabase db, const Documents::DocWindowProfile& profile, Documents::DocType type);

// The next number of one series, for windows that show it apart (the bills'
// number). Not ok, with the message, when it cannot be read.
struct CounterValue : Outcome {
    qint64 value = 0;
};
CounterValue readCounter(QSqlDatabase db, Documents::Counter counter);
// readCounter() read ahead (Db::Cached::Ahead), to come with the next round trip.
// On the server, given the type the number is for, it also reads whether a document of the
// type holds the counter's number, in the same round trip (heldAtCounter()).
class CounterAhead {
public:
    CounterAhead(QSqlDatabase db, Documents::Counter counter, std::optional<Documents::DocType> type = std::nullopt);
    CounterValue take();
    // Whether a document of the type holds the number the counter read; no value when it
    // was not read ahead.
    std::optional<bool> heldAtCounter();

private:
    QString column_;
    std::optional<Db::Cached::Ahead> read_;
    std::optional<Db::Cached::Ahead> held_;
};

// A number the user typed, read as the window holds it: digits only (blanks
// around them ignored), 1 to kMaxNumber. No value otherwise.
std::optional<qint64> parseTyped(const QString& text);

// Whether a document of `type` numbered `number` is stored, by any window, under any
// code the type is kept under (doc_venta's two-letter and one-letter codes, doc_gr's):
// one number of a type is one document, whichever window saved it.
bool held(QSqlDatabase db, Documents::DocType type, qint64 number);

// Documents stored before a number named one document of its type may share it (an
// order window's Factura 7 beside "Ventas"' Factura 7): their rows under a shared
// code (the cash tag "F") cannot be told apart, so what would undo one of them is
// refused with this message. No value when the number is one document's.
std::optional<QString> sharedNumberRefusal(QSqlDatabase db, Documents::DocType type, qint64 number);
// sharedNumberRefusal() read ahead (Db::Cached::Ahead), to come with the next round trip.
class SharedNumber {
public:
    SharedNumber(QSqlDatabase db, Documents::DocType type, qint64 number);
    std::optional<QString> refusal();

private:
    Documents::DocType type_;
    qint64 number_;
    Db::Cached::Ahead headers_;
};

// The check when the user leaves the number box: a typed number already held by a
// stored document of `type` is refused ("ya existe este numero: N"), as is one past
// kLastDocumentNumber; an
// invoice number below the counter is taken with the notice "esta poniendo un
// numero anterior de factura" where the window warns of it. Reads only.
Outcome checkTyped(QSqlDatabase db, const Documents::DocWindowProfile& profile, Documents::DocType type,
                   const QString& typedText);

// Takes the document's number inside the save's open write transaction (throws
// std::logic_error without one): reads the counter there, so another PC queued on
// the lock sees what the first one took. Without a typed number the counter's
// number is taken (moving past any number a stored document of the type holds)
// and the counter becomes that number + 1. A typed number is refused when it is
// stored already; otherwise it is the number, and the current type's counter moves
// up past it (never down). A window that issues no document numbers, a counter that
// cannot be read or a type numbered by hand without a typed number: not ok, with
// the message, and nothing written. A number past kLastDocumentNumber (typed, or a
// counter at its end) is refused too: the counter would be left past what it may hold.
struct Taken : Outcome {
    qint64 number = 0;
};
// `counter`: the type's counter as the save read it ahead (counterAhead()); none: read here.
Taken take(QSqlDatabase db, const Documents::DocWindowProfile& profile, Documents::DocType type,
           std::optional<qint64> typed = std::nullopt, CounterAhead* counter = nullptr);
// The counter take() reads, sent ahead; none where it reads none (a window that issues no
// numbers, a type numbered by hand).
std::optional<CounterAhead> counterAhead(QSqlDatabase db, const Documents::DocWindowProfile& profile,
                                         Documents::DocType type);

// The purchase series (`codigo_compra` of datos_generales). Unlike the sales counters
// it holds the LAST number taken: a new purchase takes the next one. A purchase
// window shows a proposal; the save takes the number inside its transaction. The
// header keeps the number twice, as `nro_doc` and as `doc_compra.nro_unico`, which
// carries the unique index (NULL for the duplicates older databases kept), so two
// purchases never hold one number.
//
// The number a new purchase would take: the counter + 1, past any purchase stored
// with a higher number. Not ok, with the message, when the counter cannot be read.
Proposal proposePurchase(QSqlDatabase db);
// Takes the purchase's number inside the save's open write transaction (throws
// std::logic_error without one): the counter + 1, or the number after the highest
// stored purchase when that is higher, read there so that another PC queued on the
// lock sees what the first one took; the counter becomes that number. Only this step
// moves the counter, and never back. Not ok, with the message, when the counter
// cannot be read or the series reached kLastDocumentNumber.
Taken takePurchase(QSqlDatabase db);
// takePurchase() with what it reads sent ahead (Db::Cached::Ahead), to come with the
// connection's next round trip: take() takes the number as takePurchase() does.
class PurchaseNumber {
public:
    explicit PurchaseNumber(QSqlDatabase db);
    Taken take();

private:
    QSqlDatabase db_;
    Db::Cached::Ahead counter_, stored_;
};

}  // namespace Numbering
