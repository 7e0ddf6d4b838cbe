// Another PC of the shop saving sales: started by the tests of several PCs on one
// installation (its folder's files or the server its settings name), it logs in as the
// seller's cashier and saves Boletas of two lines, as the sales window saves them.
//
//   sale_saver <folder> <count>           saves <count> Boletas, one after the other
//   sale_saver <folder> <count> <lines>   the same, each Boleta of <lines> lines, one of each
//                                         product L01, L02... (the benchmarks stock them)
//   sale_saver <folder> espera            saves one Factura (the test holds the catalogue,
//                                         so that the save waits on it inside its first
//                                         round trip, with the write lock taken and before
//                                         its commit is sent, and kills this program there)
//
// On its standard output, one line a save: "ok <number>" or "no <message>".
// Exit status 0 when every save was done, 1 when one was refused, 2 on bad arguments.
#include "programs/saver_sale.h"

#include "data/installation.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

void out(const QString& line)
{
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3 && args.size() != 4) {
        out(QStringLiteral("no uso: <carpeta> <cantidad>|espera [<lineas>]"));
        return 2;
    }
    const QString folder = args[1];
    const bool waits = args[2] == QLatin1String("espera");
    const int count = waits ? 1 : args[2].toInt();
    const int lines = args.size() == 4 ? args[3].toInt() : 0;
    if (const auto server = Installation::serverOf(Installation::loadSettings(folder))) Db::setServer(*server);
    logIn(folder, QStringLiteral("ADMIN"), 1);

    using namespace SaveFixture;
    int status = 0;
    for (int i = 0; i < count; ++i) {
        DocumentState doc = saverSale(waits ? DocType::Factura : DocType::Boleta, lines);
        const DocumentSave::Result r = saveAsTheWindow(doc);
        if (r.ok) {
            out(QStringLiteral("ok %1").arg(r.number));
        } else {
            out(QStringLiteral("no ") + r.messages.join(u' '));
            status = 1;
        }
    }
    Db::closeAll();
    return status;
}
