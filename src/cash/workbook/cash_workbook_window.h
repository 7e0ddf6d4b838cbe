#pragma once
// The owner's cash-flow workbook "Flujo de Caja" (frm_caja). Four tabs over the workbook
// module (`cash/workbook/cash_workbook.h`), which runs every query: the cash book by kind,
// by week with the six-day average and by day, with its totals, "Borrar" of a listed row,
// the print, the copy for a spreadsheet and the two charts; the weekly table `caja_global`,
// its transfer and its views; the monthly sheet `caja_mensual` of a month of this year,
// its sums and its two-sided sheet; the office cash and the projection calculators. The
// three entry windows open by name. Nothing here changes the data folder.
#include "cash/workbook/cash_workbook.h"
#include "forms/forms.h"

class EditGrid;

#include <QString>
#include <functional>

class FlexGrid;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QRadioButton;
class QTabWidget;

class CashWorkbookWindow : public Form {
    Q_OBJECT
public:
    CashWorkbookWindow();

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

    // The window's public procedures.
    // Sets nombre_semana to the label of the week `week` of this year ("Enero 1").
    void convertidor_de_semanas(const QString& week);
    // The four totals of the first tab from the rows it lists; "no hay datos validos"
    // over a view that lists no cash-book rows.
    void calcular_gri1();
    // The five totals of the second tab from the rows of `caja_global` it lists.
    void calcular_grid2();
    // The chosen month's sums per comment in the third tab.
    void ingresos_por_mes();
    // The daily totals of every kind in the first tab.
    void ingresos_por_dia();

    QString nombreSemana() const { return nombre_semana_; }
    const CashWorkbook::View& firstTab() const { return shown1_; }
    const CashWorkbook::View& secondTab() const { return shown2_; }

private:
    void buildMenu();
    QWidget* buildBookTab();
    QWidget* buildGlobalTab();
    QWidget* buildMonthTab();
    QWidget* buildProjectionsTab();
    void buildFloatingFrames();

    // What the tabs show.
    void showFirst(const CashWorkbook::View& view);
    void showSecond(const CashWorkbook::View& view);
    void showMonth(const CashWorkbook::View& view);
    void widths(FlexGrid* grid, std::initializer_list<std::pair<int, int>> twips);
    std::optional<CashWorkbook::KindFilter> kindBox() const;

    // Editing in place: the weekly table's "Modificar", the monthly sheet's "modificar".
    void modifyGlobal();
    void modifyMonth();
    static void openEdit(EditGrid* grid, const CashWorkbook::EditTarget& target, bool addsAndDeletes);
    std::optional<CashWorkbook::MonthChoice> chosenMonth();

    // First tab.
    void Command37_Click();
    void Command10_Click();
    void showListing(CashWorkbook::KindFilter kind, bool totals);
    void showWeekly(CashWorkbook::KindFilter kind);
    void showDaily(CashWorkbook::KindFilter kind, bool withoutSales = false);
    void Command9_Click();
    void Command5_Click();
    void Command28_Click();
    void Command29_Click();
    void generarGrafico();
    void Command19_Click();
    void Command20_Click();
    void Command24_Click();
    void sortFirst();

    // Second tab.
    void showGlobal(CashWorkbook::GlobalKind kind, int number = 0);
    void Command14_Click();
    void Command23_Click();
    void Command13_Click();
    void Command3_Click();

    // Third tab.
    void Command6_Click();
    void monthSums(bool normalOnly);
    void Command41_Click();

    // Fourth tab and the office cash.
    void Command4_Click();
    void fromMonthlyBox();
    void fromDailyBox();
    void Command30_Click();

    CashWorkbook::View shown1_;
    CashWorkbook::View shown2_;
    CashWorkbook::View shownMonth_;
    QString nombre_semana_;
    QString filtro_mensual_;

    QMenuBar* menuBar_ = nullptr;
    QTabWidget* SSTab1_ = nullptr;
    FlexGrid* MSFlexGrid1_ = nullptr;
    QComboBox* Combo4_ = nullptr;
    QComboBox* Combo2_ = nullptr;
    QLineEdit* Text1_ = nullptr;
    QLineEdit* Text2_ = nullptr;
    QLineEdit* Text6_ = nullptr;
    QLineEdit* Text7_ = nullptr;
    QLineEdit* Text15_ = nullptr;
    QLineEdit* Text8_ = nullptr;
    QLineEdit* Text14_ = nullptr;
    QListWidget* List1_ = nullptr;

    FlexGrid* MSFlexGrid2_ = nullptr;
    QLineEdit* Text4_ = nullptr;
    QLineEdit* Text5_ = nullptr;
    QRadioButton* Option1_ = nullptr;
    QRadioButton* Option2_ = nullptr;
    QLineEdit* Text12_ = nullptr;
    QLineEdit* Text11_ = nullptr;
    QLineEdit* Text10_ = nullptr;
    QLineEdit* Text9_ = nullptr;
    QLineEdit* Text13_ = nullptr;

    EditGrid* DBGrid1_ = nullptr;  // the weekly table, editable after "Modificar"

    FlexGrid* DBGrid3_ = nullptr;
    EditGrid* DBGrid3Edicion_ = nullptr;  // the month's rows, editable after "modificar"
    bool editsMonth_ = false;
    // The first tab's current query: what "Aceptar" runs again with an empty kind box.
    std::function<void()> currentQuery_;
    // Makes `query` the first tab's current query and runs it.
    void runQuery(std::function<void()> query);
    QListWidget* List2_ = nullptr;
    FlexGrid* MSFlexGrid4_ = nullptr;
    QLineEdit* Text16_ = nullptr;
    QLineEdit* Text17_ = nullptr;

    QLineEdit* Text3_ = nullptr;

    QGroupBox* Frame1_ = nullptr;
    FlexGrid* MSFlexGrid3_ = nullptr;
    QGroupBox* Frame2_ = nullptr;
    QLineEdit* Text19_ = nullptr;
    QRadioButton* Option3_ = nullptr;
    QRadioButton* Option4_ = nullptr;
};
