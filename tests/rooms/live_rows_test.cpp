// The board's reads of every live row and of the catalogue come straight from SQLite:
// they must give the rows, values and NULLs that reading through QSqlQuery gives.
#include "data/db.h"
#include "rooms/live_row.h"
#include "support/installation_folder.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <vector>

namespace {

class LiveRowsReadTest : public InstallationFolderTest {
protected:
    void SetUp() override
    {
        InstallationFolderTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
    }
    QSqlDatabase red1() { return Db::get(QStringLiteral("red1")); }
};

// A value of every kind SQLite keeps, whatever the column's declared type; neighbours
// that differ by a letter, or only by their kind, as a cell may differ from the one above.
const char* const kValues[] = {"NULL", "''",   "'OCU'", "'OCV'",     "' 101 '", "'Peña ñandú'",    "7", "-42", "40.5",
                               "0.1",  "1e20", "3.0",   "x'414243'", "'ABC'",   "9007199254740993"};

}  // namespace

TEST_F(LiveRowsReadTest, EveryLiveRowReadsAsThroughQSqlQuery)
{
    Db::exec(red1(), QStringLiteral("DELETE FROM tiempo_real"));
    const QStringList cols = LiveRows::columns();
    const int kinds = int(std::size(kValues));
    for (int r = 0; r < 2 * kinds; ++r) {
        QStringList names, values;
        for (int c = 0; c < cols.size(); ++c) {
            names << u'"' + cols[c] + u'"';
            // Room names stay distinct; every other column walks through the kinds: in the
            // first half two rows alike and then the next kind, in the second a value
            // comes back after one, two or more others, so that a cell is now one read
            // lately and now not.
            const int kind = r < kinds ? (r / 2 + c) % kinds : (r * 7 + (r * r) % 5 + c) % 6;
            values << (c == LiveRow::Maquina   ? QStringLiteral("'R%1'").arg(r)
                       : c == LiveRow::Indice1 ? QString::number(2 * kinds - r)
                                               : QString::fromLatin1(kValues[kind]));
        }
        Db::exec(red1(),
                 QStringLiteral("INSERT INTO tiempo_real (%1) VALUES (%2)").arg(names.join(u','), values.join(u',')));
    }

    const std::vector<LiveRow> rows = LiveRows::readAll(red1());
    QStringList quoted;
    for (const QString& c : cols) quoted << u'"' + c + u'"';
    QSqlQuery q = Db::exec(
        red1(),
        QStringLiteral("SELECT %1 FROM tiempo_real ORDER BY indice1, rowid").arg(quoted.join(QStringLiteral(", "))));
    size_t n = 0;
    while (q.next()) {
        ASSERT_LT(n, rows.size());
        for (int c = 0; c < cols.size(); ++c) {
            SCOPED_TRACE(cols[c].toStdString() + " of row " + std::to_string(n));
            EXPECT_EQ(rows[n].null(c), q.value(c).isNull());
            EXPECT_EQ(rows[n].at(c), q.value(c).isNull() ? QString() : q.value(c).toString());
            EXPECT_EQ(rows[n].at(c).isNull(), q.value(c).isNull());
        }
        ++n;
    }
    EXPECT_EQ(n, rows.size());
    EXPECT_EQ(n, size_t(2 * kinds));
    // The states the board opens on are the same rows with only the room, the start,
    // `modo` and `pagar`; the clock's rows the same with only what it steps a stay from,
    // the `indice1` its notice names, and `pagar`, so that they hold the states too.
    const struct {
        const char* read;
        std::vector<LiveRow> rows;
        std::vector<int> kept;
    } partial[] = {
        {"states", LiveRows::readStates(red1()), {LiveRow::Maquina, LiveRow::HoraInicial, LiveRow::Modo, LiveRow::Pagar}},
        {"clocks",
         LiveRows::readClocks(red1()),
         {LiveRow::Maquina, LiveRow::HoraInicial, LiveRow::Faltan, LiveRow::Modo, LiveRow::Dia, LiveRow::Ficha,
          LiveRow::Horas, LiveRow::Dias, LiveRow::Pagar, LiveRow::Indice1}},
    };
    for (const auto& p : partial) {
        ASSERT_EQ(p.rows.size(), rows.size()) << p.read;
        for (size_t i = 0; i < rows.size(); ++i)
            for (int c = 0; c < LiveRow::Count; ++c) {
                SCOPED_TRACE(cols[c].toStdString() + " of " + p.read + " " + std::to_string(i));
                const bool kept = std::find(p.kept.begin(), p.kept.end(), c) != p.kept.end();
                EXPECT_EQ(p.rows[i].null(c), kept ? rows[i].null(c) : true);
                EXPECT_EQ(p.rows[i].at(c), kept ? rows[i].at(c) : QString());
            }
    }
    // Read one at a time (the same query by room) each row is the same.
    for (const LiveRow& r : rows) {
        const auto one = LiveRows::read(red1(), r.maquina());
        ASSERT_TRUE(one.has_value());
        EXPECT_EQ(one->values, r.values);
        EXPECT_EQ(one->isNull, r.isNull);
    }
}

TEST_F(LiveRowsReadTest, TheCatalogueReadsAsOneRoomAtATime)
{
    Db::exec(red1(), QStringLiteral("DELETE FROM rutas_de_red"));
    const int kinds = int(std::size(kValues));
    // A server's number column keeps numbers only; a file's keeps whatever it is given.
    const char* const numbers[] = {"NULL", "7", "-42", "40.5", "0.1", "1e20", "3.0", "9007199254740993"};
    for (int r = 0; r < kinds; ++r)
        Db::exec(red1(), QStringLiteral("INSERT INTO rutas_de_red (maquina, ruta, descripcion, orden, precio) "
                                        "VALUES ('H%1', %2, %3, %4, %5)")
                             .arg(r)
                             .arg(QString::fromLatin1(kValues[r]), QString::fromLatin1(kValues[(r + 3) % kinds]))
                             .arg(kinds - r)
                             .arg(QString::fromLatin1(Db::server().isSet() ? numbers[r % std::size(numbers)]
                                                                           : kValues[(r + 5) % kinds])));
    const std::vector<CatalogueRoom> rooms = LiveRows::catalogue(red1());
    ASSERT_EQ(rooms.size(), size_t(kinds));
    for (size_t i = 0; i < rooms.size(); ++i) {
        SCOPED_TRACE(rooms[i].maquina.toStdString());
        EXPECT_EQ(rooms[i].maquina, QStringLiteral("H%1").arg(kinds - 1 - int(i)));  // by orden
        const auto one = LiveRows::catalogueRoom(red1(), rooms[i].maquina);
        ASSERT_TRUE(one.has_value());
        EXPECT_EQ(rooms[i].ruta, one->ruta);
        EXPECT_EQ(rooms[i].descripcion, one->descripcion);
        EXPECT_EQ(rooms[i].hasDescripcion, one->hasDescripcion);
        EXPECT_EQ(rooms[i].precio, one->precio);
    }
}

TEST_F(LiveRowsReadTest, AFailedReadNamesItsTable)
{
    try {
        Db::readText(red1(), QStringLiteral("SELECT nada FROM tiempo_real"), QStringLiteral("tiempo_real"),
                     [](const Db::TextRow&) {});
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.table, QStringLiteral("tiempo_real"));
        // A server checks a statement sent without values as it runs it.
        EXPECT_EQ(e.step, Db::server().isSet() ? QStringLiteral("ejecutar") : QStringLiteral("preparar"));
    }
}
