// The bare counterpart of the tests' second-PC program (tests/programs/sale_saver): the
// same Boletas of the same lines, saved one after the other by the hand-written save of
// hand_sale.h (SQLite's C API on the folder's files, libpq on the server the folder's
// settings name), under the write lock the program takes (BEGIN IMMEDIATE on the files,
// the main database's advisory lock on the server) so that sixteen of them queue as
// sixteen programs do. The document's values are worked out before its save, as the
// benchmarks' baselines take them.
//
//   bare_sale_saver <folder> <count>           <count> Boletas of two lines
//   bare_sale_saver <folder> <count> <lines>   each of <lines> lines, products L01, L02...
//
// On its standard output, one line a save: "ok <n>", the n-th. Exit status 0, or 2 on bad
// arguments; any failure of a statement stops the process.
#include "programs/saver_sale.h"

#include "data/installation.h"
#include "documents/model/doc_type.h"

#include "hand_sale.h"

#include <QCoreApplication>
#include <cstdio>
#include <memory>

namespace {

using namespace bench;

// The bare connection to the server `s` names, reaching the main database's tables.
PGconn* serverConnection(const Db::Server& s)
{
    std::string conninfo = "host=" + s.host.toStdString() + " port=" + std::to_string(s.port) +
                           " user=" + s.user.toStdString() + " dbname=" + s.database.toStdString();
    conninfo += s.plain ? " sslmode=disable" : " sslmode=verify-full";
    if (!s.plain && !s.ca.isEmpty()) conninfo += " sslrootcert=" + s.ca.toStdString();
    PGconn* c = pgOpen(conninfo);
    pgExec(c, "SET search_path = daz, mostrador_sistema");
    return c;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3 && args.size() != 4) {
        std::fprintf(stdout, "no uso: <carpeta> <cantidad> [<lineas>]\n");
        return 2;
    }
    const QString folder = args[1];
    const int count = args[2].toInt();
    const int lines = args.size() == 4 ? args[3].toInt() : 0;
    logIn(folder, QStringLiteral("ADMIN"), 1);
    // The sales window hands its save the total the customer pays (SaveFixture::saveAsTheWindow).
    BareSaleDoc doc = bareSaleOf(saverSale(DocType::Boleta, lines));
    doc.subtotal = doc.tax = 0;
    doc.freight = doc.discount = utf8(Totals::moneyText(0));
    const std::string counter = utf8(counterColumn(counterOf(DocType::Boleta)));

    const std::optional<Db::Server> server = Installation::serverOf(Installation::loadSettings(folder));
    PGconn* c = server && server->isSet() ? serverConnection(*server) : nullptr;
    std::unique_ptr<BareConnection> files = c ? nullptr : std::make_unique<BareConnection>("daz");
    std::unique_ptr<HandSaleFiles> hand = files ? std::make_unique<HandSaleFiles>(*files, counter) : nullptr;
    for (int i = 0; i < count; ++i) {
        if (c)
            handSaleServer(c, doc, counter, true);
        else
            hand->save(doc);
        std::fprintf(stdout, "ok %d\n", i + 1);
        std::fflush(stdout);
    }
    hand.reset();
    files.reset();
    if (c) pgClose(c);
    return 0;
}
