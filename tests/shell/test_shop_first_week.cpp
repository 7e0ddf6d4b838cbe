// A shop's first week from its main menu, as the README tells its owner to walk it: the
// second place made in "Locales", the stock of every place and its transfers in
// "Almacenes y traslados" with the weekly count in its "almacenes", the month book in
// "Libro del mes"; the cash register and the cash-flow workbook in "Utilidades"; and the
// day's exchange rate,
// accepted from dol.txt at the login and changed in "Valor del Dolar"; the installation's
// switches read, checked and written in "Ajustes de la instalacion", and line 4 at 2
// starting the sales search on loose units.
#include "base/files.h"
#include "data/db.h"
#include "data/shared_settings.h"
#include "partners/clients.h"
#include "shell/installation_settings_window.h"
#include "shell/param_settings.h"
#include "support/first_day.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>

namespace {

class ShopFirstWeekTest : public FirstDayTest {
protected:
    ShopFirstWeekTest() : FirstDayTest(QStringLiteral("semana")) {}

    // A setting of the shop as it keeps it: its folder's file, or on a server the server's row.
    std::optional<QStringList> shopSetting(SharedSettings::File setting, int maxLines = -1) const
    {
        if (Db::server().isSet() && Db::dataFolder().isEmpty()) Db::setDataFolder(shop);
        return SharedSettings::readLines(setting, shop + u'/' + SharedSettings::fileName(setting), maxLines);
    }
    void writeShopSetting(SharedSettings::File setting, const QStringList& lines) const
    {
        if (Db::server().isSet() && Db::dataFolder().isEmpty()) Db::setDataFolder(shop);
        ASSERT_TRUE(SharedSettings::writeLines(setting, shop + u'/' + SharedSettings::fileName(setting), lines));
    }
    // The lines param.txt held before the last save: its copy, or on a server the server's.
    std::optional<QStringList> previousParam() const
    {
        if (!Db::server().isSet()) return Files::readLines(shop + u'/' + ParamSettings::previousFileName(), 18);
        const QVariant kept = Db::scalar(Db::get(QStringLiteral("daz")), QStringLiteral("SELECT valor FROM ajustes WHERE clave = ?"),
                                         {ParamSettings::previousKey()});
        if (!kept.isValid()) return std::nullopt;
        return SharedSettings::linesOf(kept.toString());
    }

    Form* menu()
    {
        Form* m = Forms::loaded(Win::frmprincip2);
        EXPECT_TRUE(m && m->isVisible()) << Forms::routeLog().join(u' ').toStdString();
        return m;
    }
    // A button of a panel of the menu, the panel opened by its main button first.
    void openFrom(const char* panelButton, const char* button)
    {
        Form* m = menu();
        ASSERT_TRUE(m);
        click(m, "SSCommand4");  // back: the main buttons
        click(m, panelButton);
        click(m, button);
    }
    static QString storedPlaces()
    {
        QSqlQuery q = Db::exec(Db::get(QStringLiteral("daz")),
                               QStringLiteral("SELECT cod_local, local FROM locales ORDER BY cod_local"));
        QStringList out;
        while (q.next()) out << q.value(0).toString() + u'|' + q.value(1).toString().trimmed();
        return out.join(u'\n');
    }
};

TEST_F(ShopFirstWeekTest, EveryBackOfficeWindowIsReachedFromTheShopsMenu)
{
    logIn(nullptr);
    ASSERT_TRUE(menu());
    ASSERT_EQ(storedPlaces().count(u'\n'), 0) << "a new shop has one place";

    // "Utilidades" › "Locales": the second place.
    openFrom("SSCommand10", "SSCommand25");
    Form* places = Forms::loaded(Win::frm_alma3b);
    ASSERT_TRUE(places && places->isVisible());
    click(places, "Command3");
    type(places, "Text5", QStringLiteral("2"));
    type(places, "Text3", QStringLiteral("DEPOSITO"));
    messages->clear();
    click(places, "Command1");
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_TRUE(storedPlaces().endsWith(QStringLiteral("\n2|DEPOSITO"))) << storedPlaces().toStdString();
    places->Unload();

    // "Utilidades" › "Almacenes y traslados": the stock of every place, with its transfers.
    openFrom("SSCommand10", "SSCommand44");
    Form* stock = Forms::loaded(Win::frm_kardex3);
    ASSERT_TRUE(stock && stock->isVisible());
    auto* transfers = stock->control<QPushButton>(QStringLiteral("Command9"));
    ASSERT_TRUE(transfers);
    EXPECT_TRUE(transfers->isVisible());
    EXPECT_EQ(transfers->text(), QStringLiteral("&Traslados"));
    // Its "Opciones" › "almacenes": the weekly count.
    choose(stock, "almacenes");
    Form* count = Forms::loaded(Win::frm_kardex4);
    ASSERT_TRUE(count && count->isVisible());
    count->Unload();
    if (Forms::loaded(Win::frm_kardex3)) stock->Unload();

    // "Utilidades": the cash register, its table and the owner's cash-flow workbook.
    for (const auto& [button, window] :
         {std::pair{"SSCommand46", Win::frmcaja}, std::pair{"SSCommand47", Win::CAJA_ALMACEN},
          std::pair{"SSCommand48", Win::frm_caja}}) {
        SCOPED_TRACE(button);
        openFrom("SSCommand10", button);
        Form* cash = Forms::loaded(window);
        ASSERT_TRUE(cash && cash->isVisible());
        cash->Unload();
    }

    // "&Reportes" › "Libro del mes": the month book.
    openFrom("SSCommand7", "SSCommand43");
    Form* book = Forms::loaded(Win::frm_repgerencia2);
    ASSERT_TRUE(book && book->isVisible());
    auto* generate = book->control<QPushButton>(QStringLiteral("Command23"));
    ASSERT_TRUE(generate);
    EXPECT_EQ(generate->text(), QStringLiteral("Generar libro"));
}

TEST_F(ShopFirstWeekTest, TheLoginTakesTheRateOfDolTxtAndValorDelDolarChangesIt)
{
    writeShopSetting(SharedSettings::File::Rate, {Files::numberField(3.71)});
    logIn(nullptr);
    ASSERT_TRUE(menu());
    // No question at the login: the rate kept is the day's.
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_FLOAT_EQ(g.tipo_cambio, 3.71f);

    openFrom("SSCommand10", "SSCommand40");
    Form* welcome = Forms::loaded(Win::frmpassw);
    ASSERT_TRUE(welcome && welcome->isVisible());
    EXPECT_EQ(text(welcome, "Text3").trimmed(), QStringLiteral("3.71"));
    type(welcome, "Text1", QStringLiteral("3.75"));
    click(welcome, "Command1");
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_FLOAT_EQ(g.tipo_cambio, 3.75f);
    const auto lines = shopSetting(SharedSettings::File::Rate, 1);
    ASSERT_TRUE(lines && !lines->isEmpty());
    EXPECT_EQ(lines->first(), QStringLiteral(" 3.75 "));
}

TEST_F(ShopFirstWeekTest, TheSwitchesAreCheckedAndWrittenWithTheOldFileKept)
{
    const auto before = shopSetting(SharedSettings::File::Param, 18);
    ASSERT_TRUE(before && before->size() == 18);
    logIn(nullptr);
    openFrom("SSCommand10", "SSCommand45");
    auto* w = dynamic_cast<InstallationSettingsWindow*>(Forms::loaded(Win::frm_param));
    ASSERT_TRUE(w && w->isVisible());
    ASSERT_EQ(w->values.size(), 18u);
    // What the file holds, line by line: a shop (line 14) not yet a point of sale (line 9).
    EXPECT_EQ(w->values[13]->currentText(), QStringLiteral("1"));
    EXPECT_EQ(w->values[8]->currentText(), QStringLiteral("0"));
    EXPECT_EQ(w->values[8]->count(), 2);  // 0 or 1

    struct Case {
        int line;
        const char* typed;
        const char* said;  // the refusal; empty: written
    };
    const Case cases[] = {
        {3, "x", "La línea 3 (Sin control de stock) admite 0 o 1: x"},
        {17, "5", "La línea 17 (Rubro) admite 0, 1 o 2: 5"},
        {9, "", "La línea 9 (Punto de venta) admite 0 o 1: vacía"},
        {9, "1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        QStringList lines = shopSetting(SharedSettings::File::Param, 18).value_or(QStringList());
        w->values[size_t(c.line - 1)]->setEditText(QString::fromLatin1(c.typed));
        messages->clear();
        click(w, "Command1");
        const QStringList after = shopSetting(SharedSettings::File::Param, 18).value_or(QStringList());
        if (*c.said) {
            EXPECT_EQ(messages->texts(), QStringList{QString::fromUtf8(c.said)});
            EXPECT_EQ(after, lines) << "a refused set writes nothing";
            w->values[size_t(c.line - 1)]->setEditText(lines.at(c.line - 1));
            continue;
        }
        EXPECT_EQ(messages->texts(),
                  QStringList{Db::server().isSet()
                                  ? QStringLiteral("Los ajustes se grabaron en el servidor, para todos los equipos (la "
                                                   "copia anterior queda allí). Valen desde el próximo ingreso.")
                                  : QStringLiteral("Los ajustes se grabaron en param.txt (la copia anterior queda en "
                                                   "param_anterior.txt). Valen desde el próximo ingreso.")});
        lines[c.line - 1] = QString::fromLatin1(c.typed);
        EXPECT_EQ(after, lines);
        EXPECT_EQ(previousParam(), *before);
    }
    // The next login reads it: the administrator of a point of sale is asked the day's rate.
    Forms::unloadAll();
    logIn(nullptr);
    EXPECT_EQ(g.modo_caja, 1);
}

// Line 4 takes 2 as the program reads it: the sales search starts on loose units.
TEST_F(ShopFirstWeekTest, LineFourTwoMakesTheSalesSearchStartOnLooseUnits)
{
    logIn(nullptr);
    // "Ventas" opens on a shop that has its customer.
    ASSERT_TRUE(Clients::add(Clients::Fields{QStringLiteral("ANONIMO"), {}, QStringLiteral("-"), {}, {}}).ok);
    openFrom("SSCommand10", "SSCommand45");
    auto* w = dynamic_cast<InstallationSettingsWindow*>(Forms::loaded(Win::frm_param));
    ASSERT_TRUE(w && w->isVisible());
    QComboBox* line4 = w->values[3];
    QStringList offered;
    for (int i = 0; i < line4->count(); ++i) offered << line4->itemText(i);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}));
    const auto before = shopSetting(SharedSettings::File::Param, 18);
    ASSERT_TRUE(before && before->size() == 18);
    struct Case {
        const char* typed;
        const char* said;  // the refusal; empty: written
    };
    const Case cases[] = {
        {"3", "La línea 4 (Números de serie o unidades) admite 0, 1 o 2: 3"},
        {"2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        line4->setEditText(QString::fromLatin1(c.typed));
        messages->clear();
        click(w, "Command1");
        QStringList expected = *before;
        if (*c.said) {
            EXPECT_EQ(messages->texts(), QStringList{QString::fromUtf8(c.said)});
        } else {
            EXPECT_EQ(messages->texts().size(), 1);
            expected[3] = QString::fromLatin1(c.typed);
        }
        EXPECT_EQ(shopSetting(SharedSettings::File::Param, 18), expected);
    }

    // At the next login "Ventas" searches by the unit, not by the package.
    Forms::unloadAll();
    logIn(nullptr);
    EXPECT_EQ(g.modo_series, 2);
    click(menu(), "SSCommand3");
    Form* sales = Forms::loaded(Win::frm_busq_venta);
    ASSERT_TRUE(sales && sales->isVisible());
    auto* units = sales->control<QRadioButton>(QStringLiteral("Option4"));
    auto* packages = sales->control<QRadioButton>(QStringLiteral("Option3"));
    ASSERT_TRUE(units && packages);
    EXPECT_TRUE(units->isChecked());
    EXPECT_FALSE(packages->isChecked());
    // The README's promises: "Ventas" offers the Factura, the Boleta and the Guia, and the
    // catalogue's button reads "Nuevos productos".
    auto* types = sales->control<QComboBox>(QStringLiteral("Combo1"));
    ASSERT_TRUE(types);
    QStringList typesOffered;
    for (int i = 0; i < types->count(); ++i) typesOffered << types->itemText(i);
    EXPECT_EQ(typesOffered, (QStringList{"Factura", "Boleta", "Guia"}));
    auto* products = menu()->control<QWidget>(QStringLiteral("SSCommand8"));
    ASSERT_TRUE(products);
    EXPECT_EQ(products->property("text").toString().remove(u'&'), QStringLiteral("Nuevos productos"));
}

}  // namespace
