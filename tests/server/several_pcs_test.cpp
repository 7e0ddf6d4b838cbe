// Several PCs saving sales on one installation at the same time, each a program of its own
// (sale_saver, built beside this program): every number taken once and none skipped,
// the stock and the cash balance exactly what the sales left; a program killed in the
// middle of its save, or whose connection to the server drops, leaves nothing of it; a save
// that loses to another PC is refused whole; a PC whose connection dropped goes on; a PC
// whose network stalls keeps the others out no longer than the server's bound and is told.
#include "documents/save_fixture.h"

#include "agenda/alarm_watch.h"

#include "base/outcome.h"
#include "data/db_server.h"
#include "data/statement_cache.h"
#include "support/relay.h"
#include "support/short_busy_wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <atomic>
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
    // ... or the whole catalogue, which a save reads in its first round trip, once it took
    // the write lock: the save waits there, before anything of it is written.
    void holdTheCatalogue()
    {
        holder_ = Db::openOnServer(QStringLiteral("daz"), QStringLiteral("retiene"));
        Db::exec(holder_, QStringLiteral("BEGIN"));
        Db::exec(holder_, QStringLiteral("LOCK TABLE articulos IN ACCESS EXCLUSIVE MODE"));
    }
    void release() { Db::exec(holder_, QStringLiteral("ROLLBACK")); }
    // The save waits on the seller's row while its last cash row is written...
    static void waitOnTheLastRow()
    {
        Db::exec(daz(), QStringLiteral("CREATE TEMP TRIGGER espera AFTER INSERT ON main.caja_almacen BEGIN "
                                       "UPDATE vendedores SET nombre = nombre WHERE id_vendedor = 1; END"));
    }
    // ... or once it has written everything, while the server makes its commit.
    static void waitAtTheCommit()
    {
        Db::exec(daz(), QStringLiteral("CREATE TRIGGER espera AFTER INSERT ON caja_almacen BEGIN "
                                       "UPDATE vendedores SET nombre = nombre WHERE id_vendedor = 1; END"));
        Db::exec(daz(), QStringLiteral("ALTER TABLE caja_almacen DISABLE TRIGGER espera"));
        Db::exec(daz(), QStringLiteral("CREATE CONSTRAINT TRIGGER espera_al_confirmar AFTER INSERT ON caja_almacen "
                                       "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION espera_fn()"));
    }
    // Another connection, of its own thread, cuts the connection of this PC's save once it
    // waits, after `before` ran on that connection; whether it did, once joined.
    class Cutter {
    public:
        explicit Cutter(std::function<void(QSqlDatabase)> before = {})
            : thread_([this, before] {
                  bool done = false;
                  {
                      QSqlDatabase watcher = Db::openOnServer(QStringLiteral("daz"), QStringLiteral("vigila"));
                      qint64 pid = 0;
                      done = waitFor([&] { return (pid = waiting(watcher)) != 0; });
                      if (done && before) before(watcher);
                      done = done &&
                             Db::scalar(watcher, QStringLiteral("SELECT pg_terminate_backend(?)"), {pid}).toBool();
                  }
                  Db::close(QStringLiteral("vigila"));
                  cut_.set_value(done);
              })
        {
        }
        ~Cutter()
        {
            if (thread_.joinable()) thread_.join();
        }
        Cutter(const Cutter&) = delete;
        Cutter& operator=(const Cutter&) = delete;
        bool cut()
        {
            thread_.join();
            return cut_.get_future().get();
        }

    private:
        std::promise<bool> cut_;
        std::thread thread_;
    };
    // Whether the installation's server database takes new connections: said from the
    // server's own "postgres" database (a database cannot refuse its own connection), on a
    // connection of the calling thread.
    static void allowConnections(bool allow)
    {
        const QString name = Db::server().database;
        const QString conn = QStringLiteral("fuera") + QString::number(qintptr(QThread::currentThreadId()));
        {
            QSqlDatabase postgres = Db::detail::openServer(Db::server(), conn, QStringLiteral("postgres"), {});
            Db::exec(postgres, QStringLiteral("ALTER DATABASE \"%1\" WITH ALLOW_CONNECTIONS %2")
                                   .arg(name, allow ? QStringLiteral("true") : QStringLiteral("false")));
        }
        Db::close(conn);
    }
    static DocumentSave::Result saveABill()
    {
        DocumentState doc =
            document(DocType::Factura, {line(QStringLiteral("P"), QStringLiteral("Pernos"), 1000, 150)});
        return saveAsTheWindow(doc);
    }
    // Read outside a transaction: inside one the server shows what it saw first.
    // The backend that waits on a lock (the seller's row, or the catalogue: nothing else is
    // held); 0 when none does.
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

// A program killed while its save's transaction is open, holding the write lock, before
// it sent its commit (here in its first round trip, which waits on the catalogue another
// connection holds): none of its rows stay, the write lock is free again, and the next
// save takes the number it did not keep. (Its writes go to the server with the commit: a
// program killed once it sent them has saved.)
TEST_F(HeldSaveTest, AProgramKilledInTheMiddleOfItsSaveLeavesNothingAndFreesTheLock)
{
    const QString before = everything();
    holdTheCatalogue();
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(saver(), {folder(), QStringLiteral("espera")});
    ASSERT_TRUE(program.waitForStarted(30000));
    ASSERT_TRUE(waitFor([&] { return waiting(daz()) != 0; }))
        << "the program never reached its save: " << program.readAllStandardOutput().toStdString();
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
    waitOnTheLastRow();
    Cutter server;
    DocumentState doc = document(DocType::Factura, {line(QStringLiteral("P"), QStringLiteral("Pernos"), 1000, 150)});
    const DocumentSave::Result r = saveAsTheWindow(doc);
    const bool cut = server.cut();
    release();
    ASSERT_TRUE(cut);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.messages, QStringList{QStringLiteral("No se pudo guardar el documento: se perdio la conexion con el "
                                                     "servidor. No se guardo nada; intente de nuevo.")});
    EXPECT_EQ(doc.flags.save, SaveMark::Pending);
    // Read on the other connection: this PC's own is gone.
    EXPECT_EQ(everything(holder_), before);
    EXPECT_EQ(writeLocks(holder_), 0);
}

}  // namespace

namespace {

const QString kBusy = QStringLiteral(
    "No se pudo guardar el documento: otro equipo esta usando la base de datos (si ese equipo dejo de responder, el "
    "servidor la libera en 20 segundos). No se guardo nada; intente de nuevo.");
const QString kLost = QStringLiteral(
    "No se pudo guardar el documento: se perdio la conexion con el servidor. No se guardo nada; intente de nuevo.");
const QString kUnknown = QStringLiteral(
    "No se sabe si se guardo el documento: se perdio la conexion con el servidor mientras se confirmaba. Revise si "
    "quedo guardado antes de ingresarlo de nuevo.");

// A save that waits on another PC's row past the wait is refused with its message, and
// nothing of it stays; once the other PC is done, the same save goes through.
TEST_F(HeldSaveTest, ASaveThatWaitsOnAnotherPcPastTheWaitIsRefusedWhole)
{
    const ShortBusyWait shortWait(300);
    const QString before = everything();
    holdTheSeller();
    waitOnTheLastRow();
    DocumentState doc = document(DocType::Factura, {line(QStringLiteral("P"), QStringLiteral("Pernos"), 1000, 150)});
    const DocumentSave::Result r = saveAsTheWindow(doc);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.messages, QStringList{kBusy});
    EXPECT_EQ(doc.flags.save, SaveMark::Pending);
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(Db::openTransactions(), 0);
    release();
    const DocumentSave::Result again = saveAsTheWindow(doc);
    ASSERT_TRUE(again.ok) << again.messages.join(u' ').toStdString();
    EXPECT_EQ(again.number, 1);
}

// Code that catches a statement's failure goes on in the same transaction (a missing
// table it can do without). A statement that lost to another PC is no such failure: the
// transaction's commit refuses it, as another PC's, and nothing of it is saved.
TEST_F(HeldSaveTest, ATransactionThatLostToAnotherPcIsNotCommittedEvenWhenTheLossWasCaught)
{
    const ShortBusyWait shortWait(200);
    const QString before = everything();
    holdTheSeller();
    {
        Transaction tx(daz());
        Db::exec(daz(), QStringLiteral("INSERT INTO caja_almacen (total, ingreso) VALUES (101, 1)"));
        try {
            Db::exec(daz(), QStringLiteral("UPDATE vendedores SET nombre = nombre WHERE id_vendedor = 1"));
            ADD_FAILURE() << "the row another PC holds was written";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.busy) << e.what();
        }
        Db::exec(daz(), QStringLiteral("INSERT INTO caja_almacen (total, ingreso) VALUES (102, 1)"));
        try {
            tx.commit();
            ADD_FAILURE() << "a transaction that lost a statement was committed";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.busy) << e.what();
            EXPECT_EQ(dbFailureMessage(e, QStringLiteral("el documento")), kBusy);
        }
    }
    EXPECT_EQ(Db::openTransactions(), 0);
    EXPECT_EQ(everything(), before);
    release();
    // The next transaction on the same connection starts clean.
    {
        Transaction tx(daz());
        Db::exec(daz(), QStringLiteral("INSERT INTO caja_almacen (total, ingreso) VALUES (101, 1)"));
        tx.commit();
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM caja_almacen")), QStringLiteral("2"));
}

// The connection is cut while the server makes the save's commit: the program cannot
// know from that connection whether the commit was made, and asks the server on a new
// one. When the server answers, the message is the truth (here: not made, nothing
// saved); when it cannot be asked, the message says that whether it was saved is not
// known and to look before typing it again. Either way the same PC's next save, without
// a restart, goes through, and nothing of the first is there.
TEST_F(HeldSaveTest, AConnectionCutDuringTheCommitIsToldTruthfullyAndTheNextSaveGoesThrough)
{
    const struct {
        const char* what;
        bool serverAnswers;
        QString message;
    } cases[] = {
        {"the server says the commit was not made", true, kLost},
        {"the server cannot be asked", false, kUnknown},
    };
    waitAtTheCommit();
    const QString before = everything();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        holdTheSeller();
        Cutter server([&](QSqlDatabase) {
            if (!c.serverAnswers) allowConnections(false);
        });
        DocumentState doc =
            document(DocType::Factura, {line(QStringLiteral("P"), QStringLiteral("Pernos"), 1000, 150)});
        const DocumentSave::Result r = saveAsTheWindow(doc);
        const bool cut = server.cut();
        release();
        allowConnections(true);
        ASSERT_TRUE(cut);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.messages, QStringList{c.message});
        EXPECT_EQ(doc.flags.save, SaveMark::Pending);
        EXPECT_EQ(everything(holder_), before);
        EXPECT_EQ(Db::openTransactions(), 0);
    }
    // The trigger goes with its function, and so does the one at the commit.
    Db::exec(holder_, QStringLiteral("DROP TRIGGER espera"));
    const DocumentSave::Result r = saveABill();
    ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
    EXPECT_EQ(r.number, 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc FROM doc_venta"), holder_), QStringLiteral("FA|1"));
}

// The server cuts this PC's connection between two actions (a restart of the server, an
// administrator): the next read and the next save open a new one and go through, without
// a restart of the program.
TEST_F(HeldSaveTest, APcWhoseConnectionWasCutBetweenActionsGoesOnWithoutARestart)
{
    QSqlDatabase other = Db::openOnServer(QStringLiteral("daz"), QStringLiteral("otro"));
    const auto cut = [&] {
        const qint64 pid = Db::scalar(daz(), QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        ASSERT_TRUE(Db::scalar(other, QStringLiteral("SELECT pg_terminate_backend(?)"), {pid}).toBool());
        ASSERT_TRUE(waitFor([&] {
            return Db::scalar(other, QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ?"), {pid})
                       .toInt() == 0;
        }));
    };
    cut();
    EXPECT_EQ(rows(QStringLiteral("SELECT id_articulo FROM almacen ORDER BY id_articulo")), QStringLiteral("P\nQ"));
    cut();
    const DocumentSave::Result r = saveABill();
    ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
    EXPECT_EQ(r.number, 1);
    // The new connection has its own print tables again.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM impres")), QStringLiteral("0"));
    other = QSqlDatabase();
    Db::close(QStringLiteral("otro"));
}

}  // namespace

namespace {

// The server stops answering for a moment (a restart) while the agenda's alarms are
// watched: those checks find nothing and say nothing, and the agenda is still watched:
// once the server answers, its due entry is found.
TEST_F(HeldSaveTest, AnAgendaWhoseServerStopsAnsweringForAMomentIsStillWatched)
{
    const QString agenda = QStringLiteral("agenda");
    Db::exec(Db::get(agenda),
             QStringLiteral("INSERT INTO horas_agenda (hora, fecha_num, descripcion, posicion, hora_i, min_i, hora_f, "
                            "min_f, alarma, hora1, minut1, fecha_num_alarm) "
                            "VALUES (19, 20260310, 'Pagar la luz', 1, 9, 0, 10, 29, 1, 8, 0, 20260310)"));
    const QDateTime now(QDate(2026, 3, 10), QTime(9, 0));
    AlarmWatch::Watcher watcher({agenda});
    QSqlDatabase other = Db::openOnServer(QStringLiteral("daz"), QStringLiteral("otro"));
    const qint64 pid = Db::scalar(Db::get(agenda), QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    allowConnections(false);
    ASSERT_TRUE(Db::scalar(other, QStringLiteral("SELECT pg_terminate_backend(?)"), {pid}).toBool());
    // Twice: the first check finds the link gone, the second cannot open a new one.
    const Outcome down = watcher.check(now);
    const Outcome stillDown = watcher.check(now);
    allowConnections(true);
    EXPECT_TRUE(down.ok) << down.messages.join(u' ').toStdString();
    EXPECT_TRUE(stillDown.ok) << stillDown.messages.join(u' ').toStdString();
    EXPECT_EQ(watcher.takeNext().descripcion, QString());
    const Outcome up = watcher.check(now);
    EXPECT_TRUE(up.ok) << up.messages.join(u' ').toStdString();
    EXPECT_EQ(watcher.takeNext().descripcion, QStringLiteral("Pagar la luz"));
    other = QSqlDatabase();
    Db::close(QStringLiteral("otro"));
}

}  // namespace

namespace {

// This PC reaches the server through a relay that can stall its link or cut it; the other
// PCs reach it directly.
class RelayedSaveTest : public HeldSaveTest {
protected:
    void SetUp() override
    {
        HeldSaveTest::SetUp();
        if (IsSkipped()) return;
        direct_ = Db::server();
        relay_ = std::make_unique<Relay>(direct_.host, direct_.port);
        Db::setServer(throughRelay(direct_, *relay_));
    }
    void TearDown() override
    {
        if (relay_) relay_->forward();
        HeldSaveTest::TearDown();
    }
    // Runs `write` on another PC's connection of its own thread, once the relay met what it
    // waits for; what it said, once joined (empty when it went through).
    class OtherPc {
    public:
        OtherPc(const Relay& relay, const Db::Server& at, std::function<void(QSqlDatabase)> write)
            : thread_([&relay, at, write, this] {
                  const QString name = QStringLiteral("otro_pc");
                  if (!waitFor([&] { return relay.triggered(); })) {
                      said_ = QStringLiteral("the relay never met what it waited for");
                      return;
                  }
                  try {
                      QSqlDatabase db = Db::detail::openServer(at, name, at.database, {QStringLiteral("daz")});
                      write(db);
                  } catch (const DbError& e) {
                      said_ = dbFailureMessage(e, QStringLiteral("el documento"));
                  }
                  Db::close(name);
              })
        {
        }
        ~OtherPc()
        {
            if (thread_.joinable()) thread_.join();
        }
        OtherPc(const OtherPc&) = delete;
        OtherPc& operator=(const OtherPc&) = delete;
        QString said()
        {
            if (thread_.joinable()) thread_.join();
            return said_;
        }

    private:
        QString said_;
        std::thread thread_;
    };
    // Bounds of the link short enough for a test: the reply awaited `replyMs`, a new
    // connection made within 2 s, a save that holds the write lock ended by the one that
    // waits on it once it waited on its PC `stalledWriterMs`.
    static void stallBounds(int replyMs, int stalledWriterMs)
    {
        Db::LinkBounds bounds;
        bounds.replyMs = replyMs;
        bounds.connectS = 2;
        bounds.stalledWriterMs = stalledWriterMs;
        Db::setLinkBounds(bounds);
    }
    // A save whose writes all go with its COMMIT, in several sends: 40 cash rows of long
    // descriptions ("Caja 00 xxx..."). What it said.
    static QStringList cashRowsWithTheCommit()
    {
        try {
            Transaction tx(daz());
            for (int i = 0; i < 40; ++i)
                Db::Cached::later(
                    daz(), QStringLiteral("INSERT INTO caja_almacen (total, ingreso, descripcion) VALUES (?, ?, ?)"),
                    {200 + i, 1, QStringLiteral("Caja %1 ").arg(i, 2, 10, QChar(u'0')) + QString(2000, QChar(u'x'))},
                    QStringLiteral("caja_almacen"));
            tx.commit();
            return {};
        } catch (const DbError& e) {
            return {dbFailureMessage(e, QStringLiteral("el documento"))};
        }
    }
    // How the server shows the sessions that hold the write lock waiting on their PC
    // ("state|wait_event"), read on `db`.
    static QString stalledHolders(QSqlDatabase db)
    {
        return rows(QStringLiteral("SELECT a.state, a.wait_event FROM pg_locks l JOIN pg_stat_activity a ON a.pid = "
                                   "l.pid WHERE l.locktype = 'advisory' AND l.classid = 55 AND l.granted AND "
                                   "a.wait_event = 'ClientRead'"),
                    db);
    }
    Db::Server direct_;
    std::unique_ptr<Relay> relay_;
};

// This PC's network stalls in the middle of its save, once its first round trip (the write
// lock and the reads) went and before its writes do: the server ends its transaction once
// it has sent nothing for the bound, which frees the write lock for the PC that waits on
// it, and this PC, whose reply does not come, is told that the connection was lost and
// that nothing was saved; its next save goes through.
TEST_F(RelayedSaveTest, APcWhoseNetworkStallsInItsSaveIsToldAndFreesTheOtherPcsSave)
{
    Db::LinkBounds bounds;
    bounds.idleInTransactionMs = 1000;
    bounds.replyMs = 3000;
    Db::setLinkBounds(bounds);
    const ShortBusyWait longWait(15000);
    Db::close(QStringLiteral("daz"));  // opened again with the bounds
    relay_->holdAfter("pg_advisory_xact_lock");
    OtherPc other(*relay_, direct_, [](QSqlDatabase db) {
        Transaction tx(db);
        Db::exec(db, QStringLiteral("INSERT INTO caja_almacen (total, ingreso) VALUES (107, 7)"));
        tx.commit();
    });
    const DocumentSave::Result r = saveABill();
    EXPECT_EQ(other.said(), QString());
    ASSERT_TRUE(relay_->triggered());
    relay_->forward();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.messages, QStringList{kLost});
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM doc_venta")), QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM det_doc_venta")), QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT total, ingreso FROM caja_almacen ORDER BY id")),
              QStringLiteral("100|100\n107|7"));
    const DocumentSave::Result again = saveABill();
    ASSERT_TRUE(again.ok) << again.messages.join(u' ').toStdString();
    EXPECT_EQ(again.number, 1);
}

// This PC's link stalls at one of its save's sends: the round trip that begins the save,
// the middle of its last round trip of many sends, whose writes go with the COMMIT (the
// server has run its first statements and waits, `active`, for the rest), a sale's, whose
// lines go there, or another save's; or once its COMMIT went. Another PC that saves meanwhile waits on the
// write lock past its wait, finds the holder waiting on its PC past the bound, ends its
// session and saves, while this PC still waits. This PC is told, once its reply's bound
// passed, what is true of its save (when its COMMIT went it cannot ask the server whether
// it was made), and no part of its save is left without the rest.
TEST_F(RelayedSaveTest, APcStalledAtAnySendOfItsSaveKeepsNoOtherPcOutAndIsToldTheTruth)
{
    stallBounds(6000, 1000);
    const ShortBusyWait wait(1000);
    // Lines of long names: the last round trip does not fit in one send.
    std::vector<Line> lines;
    for (int i = 0; i < 40; ++i)
        lines.push_back(line(QStringLiteral("P"),
                             QStringLiteral("Pernos %1 ").arg(i, 2, 10, QChar(u'0')) + QString(2000, QChar(u'x')), 1000,
                             150));
    const auto sale = [&] {
        DocumentState doc = document(DocType::Factura, lines);
        return saveAsTheWindow(doc).messages;
    };
    // A save whose writes all go with its COMMIT.
    const struct {
        const char* where;
        std::function<QStringList()> save;
        QByteArray at;
        QString holder;  // how the server shows the stalled save holding the write lock
        QString message;
        bool saved;
    } cases[] = {
        {"the round trip that begins it", sale, "pg_advisory_xact_lock",
         QStringLiteral("idle in transaction|ClientRead"), kLost, false},
        {"between the sends of its last round trip, with its lines and the COMMIT", sale, "Pernos 02 ",
         QStringLiteral("active|ClientRead"), kUnknown, false},
        {"between the sends of its last round trip, with the COMMIT", cashRowsWithTheCommit, "Caja 02 ",
         QStringLiteral("active|ClientRead"), kUnknown, false},
        {"once its COMMIT went", sale, "COMMIT", QString(), kUnknown, true},
    };
    int saved = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        Db::close(QStringLiteral("daz"));  // opened again with the bounds, on a link of its own
        relay_->holdAfter(c.at);
        std::atomic<bool> stallOver{false};
        bool savedDuringTheStall = false;
        QString holder;
        OtherPc other(*relay_, direct_, [&](QSqlDatabase db) {
            if (!c.holder.isEmpty())
                waitFor([&] {
                    holder = stalledHolders(db);
                    return !holder.isEmpty();
                });
            Transaction tx(db);
            Db::exec(db, QStringLiteral("INSERT INTO caja_almacen (total, ingreso) VALUES (107, 7)"));
            tx.commit();
            savedDuringTheStall = !stallOver;
        });
        const QStringList messages = c.save();
        stallOver = true;
        const QString said = other.said();
        ASSERT_TRUE(relay_->triggered());
        relay_->forward();
        EXPECT_EQ(said, QString());
        EXPECT_TRUE(savedDuringTheStall);
        EXPECT_EQ(holder, c.holder);
        EXPECT_EQ(messages, QStringList{c.message});
        if (c.saved) ++saved;
        // The other PC's cash row is the last one: this PC's, when saved, came first.
        Db::close(QStringLiteral("daz"));
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*), coalesce(max(nro_doc), 0) FROM doc_venta")),
                  QStringLiteral("%1|%1").arg(saved));
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM det_doc_venta")), QString::number(40 * saved));
        EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'P'")),
                  QString::number(500 - 40 * saved));
        EXPECT_EQ(rows(QStringLiteral("SELECT total, ingreso FROM caja_almacen ORDER BY id DESC LIMIT 1")),
                  QStringLiteral("107|7"));
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM caja_almacen WHERE descripcion LIKE 'Caja %'")),
                  QStringLiteral("0"));
        EXPECT_EQ(Db::openTransactions(), 0);
    }
}

// A PC waits on the write lock while another's save stalls in the middle of its last round
// trip, not yet for the bound: the server does not end that save by itself, and the
// waiting PC is not told it does; it is told to try again.
TEST_F(RelayedSaveTest, APcWaitingOnASaveStalledInItsRoundTripIsPromisedNoTimeTheServerDoesNotKeep)
{
    stallBounds(4000, 60000);
    const ShortBusyWait wait(300);
    Db::close(QStringLiteral("daz"));  // opened again with the bounds
    relay_->holdAfter("Caja 02 ");
    QString holder;
    OtherPc other(*relay_, direct_, [&](QSqlDatabase db) {
        waitFor([&] { return !(holder = stalledHolders(db)).isEmpty(); });
        Transaction tx(db);
        Db::exec(db, QStringLiteral("INSERT INTO caja_almacen (total, ingreso) VALUES (107, 7)"));
        tx.commit();
    });
    const QStringList stalled = cashRowsWithTheCommit();
    const QString said = other.said();
    relay_->forward();
    EXPECT_EQ(holder, QStringLiteral("active|ClientRead"));
    EXPECT_EQ(said, QStringLiteral("No se pudo guardar el documento: otro equipo esta usando la base de datos. No se "
                                   "guardo nada; intente de nuevo."));
    EXPECT_EQ(stalled, QStringList{kUnknown});
}

// The link breaks while the server makes the commit, held there by a deferred trigger
// until then: cut with a reset (in libpq's words "server closed the connection"), or broken
// in other words (here, bytes no server sends: "lost synchronization with server"). Either
// way the commit stood, and the save, which asks the server about it, says it was made.
TEST_F(RelayedSaveTest, ALinkBrokenWhileTheServerMakesTheCommitIsAskedAboutWhateverItsWords)
{
    const struct {
        const char* how;
        void (Relay::*breaks)(const QByteArray&);
    } cases[] = {
        {"cut with a reset", &Relay::cutAfter},
        {"broken in other words", &Relay::garbleAfter},
    };
    waitAtTheCommit();
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        (relay_.get()->*c.breaks)("COMMIT");
        // The other PC holds the row the commit waits on until the link breaks.
        std::promise<void> holding;
        std::thread holder([&] {
            const QString name = QStringLiteral("retiene_hasta_el_corte");
            {
                QSqlDatabase db = Db::detail::openServer(direct_, name, direct_.database, {QStringLiteral("daz")});
                Db::exec(db, QStringLiteral("BEGIN"));
                Db::exec(db, QStringLiteral("UPDATE vendedores SET nombre = nombre WHERE id_vendedor = 1"));
                holding.set_value();
                waitFor([&] { return relay_->triggered(); });
                Db::exec(db, QStringLiteral("ROLLBACK"));
            }
            Db::close(name);
        });
        holding.get_future().wait();
        const DocumentSave::Result r = saveABill();
        holder.join();
        relay_->forward();
        ASSERT_TRUE(relay_->triggered());
        ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
        EXPECT_EQ(r.number, ++number);
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*), max(nro_doc) FROM doc_venta WHERE tipo_doc = 'FA'")),
                  QStringLiteral("%1|%1").arg(number));
        EXPECT_EQ(Db::openTransactions(), 0);
    }
}

}  // namespace
