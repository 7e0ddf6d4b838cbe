// Several PCs saving sales on one installation at the same time, each a program of its own
// (sale_saver, built beside this program): every number taken once and none skipped,
// the stock and the cash balance exactly what the sales left; a program killed in the
// middle of its save, or whose connection to the server drops, leaves nothing of it.
#include "documents/save_fixture.h"

#include "common/db_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <future>
#include <memory>
#include <ostream>
#include <thread>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace SaveFixture;

QString saver() { return QCoreApplication::applicationDirPath() + QStringLiteral("/sale_saver"); }

class SeveralPcsTest : public SaveTest {
protected:
    void SetUp() override
    {
        SaveTest::SetUp();
        product(QStringLiteral("P"), QStringLiteral("Pernos"), QStringLiteral("1.2"), QStringLiteral("500"));
        product(QStringLiteral("Q"), QStringLiteral("Tuercas"), QStringLiteral("8.5"), QStringLiteral("300"));
        Db::exec(daz(), QStringLiteral("INSERT INTO caja_almacen (total, ingreso) VALUES (100, 100)"));
    }

    // Waits up to `ms` for `ready`, reading again every 50 ms.
    static bool waitFor(const std::function<bool()>& ready, int ms = 15000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!ready()) {
            if (timer.elapsed() > ms) return false;
            QThread::msleep(50);
        }
        return true;
    }
};

// Sixteen PCs save five Boletas each at once: the numbers are 1 to 80, each once; the
// stock went down by every line; the cash rows run from the opening amount to a
// balance equal to their sum, and the register keeps that balance.
TEST_F(SeveralPcsTest, SixteenPcsSavingAtOnceLeaveEveryNumberOnceTheStockAndTheCashExact)
{
    constexpr int pcs = 16;
    constexpr int each = 5;
    std::vector<std::unique_ptr<QProcess>> programs;
    for (int i = 0; i < pcs; ++i) {
        programs.push_back(std::make_unique<QProcess>());
        programs.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        programs.back()->start(saver(), {folder(), QString::number(each)});
    }
    QStringList numbers;
    for (auto& p : programs) {
        ASSERT_TRUE(p->waitForFinished(240000)) << "a PC's program did not end";
        const QStringList said = QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        EXPECT_EQ(p->exitCode(), 0) << said.join(u'|').toStdString();
        for (const QString& line : said)
            if (line.startsWith(QLatin1String("ok "))) numbers << line.mid(3);
    }
    ASSERT_EQ(numbers.size(), pcs * each);
    const int sales = pcs * each;
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*), count(DISTINCT nro_doc), min(nro_doc), max(nro_doc) FROM doc_venta "
                                  "WHERE tipo_doc = 'BO'")),
              QStringLiteral("%1|%1|1|%1").arg(sales));
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM det_doc_venta")), QString::number(2 * sales));
    // 2 bolts and 1.5 nuts a sale.
    EXPECT_EQ(rows(QStringLiteral("SELECT id_articulo, stock_actual FROM almacen ORDER BY id_articulo")),
              QStringLiteral("P|%1\nQ|%2").arg(500 - 2 * sales).arg(300 - 1.5 * sales));
    // Every sale is 2 x 1.50 + 1.5 x 10.25 = 18.38 with its tax: the balance is the opening
    // amount and every sale's, row after row.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM caja_almacen")), QString::number(1 + 2 * sales));
    EXPECT_EQ(rows(QStringLiteral("SELECT round(total - (SELECT sum(ingreso) FROM caja_almacen), 2) FROM caja_almacen "
                                  "ORDER BY id DESC LIMIT 1")),
              QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM caja_almacen c WHERE c.id > 1 AND round(c.total - (SELECT "
                                  "total FROM caja_almacen b WHERE b.id < c.id ORDER BY b.id DESC LIMIT 1) - "
                                  "c.ingreso, 2) <> 0")),
              QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT round(caja_almacen - (SELECT total FROM caja_almacen ORDER BY id DESC LIMIT "
                                  "1), 2) FROM datos_generales")),
              QStringLiteral("0"));
}

// The server's lock on what another PC saves is held by its transaction: the one backend
// that holds the seller's row makes the saving program wait inside its save, with its
// rows written and not committed.
class HeldSaveTest : public SeveralPcsTest {
protected:
    void SetUp() override
    {
        if (!testServer()) GTEST_SKIP() << "un programa detenido a mitad de su transaccion: solo en el servidor";
        SeveralPcsTest::SetUp();
    }
    void TearDown() override
    {
        if (holder_.isValid()) {
            holder_ = QSqlDatabase();
            Db::close(QStringLiteral("retiene"));
        }
        SeveralPcsTest::TearDown();
    }
    // Another connection holds the seller's row, outside any save.
    void holdTheSeller()
    {
        holder_ = Db::openOnServer(QStringLiteral("daz"), QStringLiteral("retiene"));
        Db::exec(holder_, QStringLiteral("BEGIN"));
        Db::exec(holder_, QStringLiteral("UPDATE vendedores SET nombre = nombre WHERE id_vendedor = 1"));
    }
    void release() { Db::exec(holder_, QStringLiteral("ROLLBACK")); }
    // Read outside a transaction: inside one the server shows what it saw first.
    // The backend that waits on a row (the seller's: nothing else is held); 0 when none does.
    static qint64 waiting(QSqlDatabase db)
    {
        return Db::scalar(db, QStringLiteral("SELECT coalesce(max(pid), 0) FROM pg_stat_activity WHERE wait_event_type "
                                             "= 'Lock' AND datname = current_database()"))
            .toLongLong();
    }
    static qint64 writeLocks(QSqlDatabase db)
    {
        return Db::scalar(db, QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND classid = 55 AND "
                                             "database = (SELECT oid FROM pg_database WHERE datname = current_database())"))
            .toLongLong();
    }
    QSqlDatabase holder_;
};

// A program killed while its save's transaction is open: none of its rows stay, the
// write lock is free again, and the next save takes the number it did not keep.
TEST_F(HeldSaveTest, AProgramKilledInTheMiddleOfItsSaveLeavesNothingAndFreesTheLock)
{
    const QString before = everything();
    holdTheSeller();
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(saver(), {folder(), QStringLiteral("espera")});
    ASSERT_TRUE(program.waitForStarted(30000));
    ASSERT_TRUE(waitFor([&] { return waiting(daz()) != 0; })) << "the program never reached its last row: " << program.readAllStandardOutput().toStdString();
    EXPECT_EQ(writeLocks(daz()), 1);
    program.kill();
    ASSERT_TRUE(program.waitForFinished(30000));
    release();
    ASSERT_TRUE(waitFor([&] { return writeLocks(daz()) == 0; })) << "the killed program's lock was never released";
    EXPECT_EQ(everything(), before);

    DocumentState doc = document(DocType::Factura, {line(QStringLiteral("P"), QStringLiteral("Pernos"), 1000, 150)});
    const DocumentSave::Result r = saveAsTheWindow(doc);
    ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
    EXPECT_EQ(r.number, 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc FROM doc_venta")), QStringLiteral("FA|1"));
}

// This PC's connection is cut by the server while its save waits on its last row: the
// save says so in words the cashier reads, and nothing of it is left.
TEST_F(HeldSaveTest, APcWhoseConnectionDropsInTheMiddleOfItsSaveIsToldAndNothingIsLeft)
{
    const QString before = everything();
    holdTheSeller();
    Db::exec(daz(), QStringLiteral("CREATE TEMP TRIGGER espera AFTER INSERT ON main.caja_almacen BEGIN "
                                   "UPDATE vendedores SET nombre = nombre WHERE id_vendedor = 1; END"));
    // Another connection, of its own thread, cuts this PC's once it waits.
    std::promise<bool> cut;
    std::thread server([&] {
        bool done = false;
        {
            QSqlDatabase watcher = Db::openOnServer(QStringLiteral("daz"), QStringLiteral("vigila"));
            qint64 pid = 0;
            done = waitFor([&] { return (pid = waiting(watcher)) != 0; }) &&
                   Db::scalar(watcher, QStringLiteral("SELECT pg_terminate_backend(?)"), {pid}).toBool();
        }
        Db::close(QStringLiteral("vigila"));
        cut.set_value(done);
    });
    DocumentState doc = document(DocType::Factura, {line(QStringLiteral("P"), QStringLiteral("Pernos"), 1000, 150)});
    const DocumentSave::Result r = saveAsTheWindow(doc);
    server.join();
    release();
    ASSERT_TRUE(cut.get_future().get());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.messages, QStringList{QStringLiteral("No se pudo guardar el documento: se perdio la conexion con el "
                                                     "servidor. No se guardo nada; intente de nuevo.")});
    EXPECT_EQ(doc.flags.save, SaveMark::Pending);
    // Read on the other connection: this PC's own is gone.
    EXPECT_EQ(everything(holder_), before);
    EXPECT_EQ(writeLocks(holder_), 0);
}

}  // namespace
