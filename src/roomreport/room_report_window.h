#pragma once
// "Base de datos": the room report window over the room history. It lists the journal
// (historico) in a grid with its totals, narrows it with the filter panel, shows the
// shift, day and grouped views, and hosts the upkeep (manual entries, corrections,
// deletions, printing, copying). `internet9a` is the same window over the linen
// journal (historico2): the ReportVariant row says what it changes.
#include "forms/forms.h"
#include "forms/window_names.h"
#include "roomreport/report_listing.h"
#include "roomreport/report_upkeep.h"
#include "roomreport/room_report.h"

#include <QSqlDatabase>
#include <array>

class ChartPanel;
class FlexGrid;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

// What a member of the report family changes.
struct ReportVariant {
    WindowName name;
    // The start view and the room and article selectors list the linen journal in five
    // columns (room, article, count, day, kind), totalled on the count.
    bool linen = false;
    int startDaysBack = 3;  // the start view and the filter's first day: today minus this
    // Level 3 may not open the window and level 2 loses the correction entries.
    bool levelRules = true;
    RoomReport::KindRules kinds{};
    QStringList kindList = {QStringLiteral("Todos"), QStringLiteral("Habitaciones"), QStringLiteral("Ventas"),
                            QStringLiteral("Servicios")};
    QString kindAtLoad = QStringLiteral("Todos");
    bool filterShownAtLoad = true;
    bool filterHidesAfterListing = false;
    bool picturesShown = true;     // Image2 to Image4 ("Por hora de salida", "Imprimir", "Filtros")
    bool articleSelector = false;  // Combo3 lists the linen articles (else the user numbers, hidden)
    QString totalCaption = QStringLiteral("Suma Total :");
    QString note{};  // Label58
    // Corrections and deletions open by the user level, or by the report password.
    ReportUpkeep::Gate gate = ReportUpkeep::Gate::UserLevel;
};

class RoomReportWindow : public Form {
    Q_OBJECT
public:
    static const ReportVariant kStays;  // internet9
    static const ReportVariant kLinen;  // internet9a

    explicit RoomReportWindow(const ReportVariant& variant = kStays);
    void Form_Load() override;
    void Form_Activate() override;

    void proc_inicio();  // the start view
    void format_gird();  // widths and headings of the start view
    // The totals of the listing just shown into the labels: its journal totals, or the
    // linen copy's count summed over its text.
    void calcular_msflexgrid(const GridText& text, const RoomReport::JournalTotals& totals);

    // What the listing grid shows (row 0 the headings) and the query behind it.
    GridText listingText() const;
    const ListingQuery& listing() const { return listing_; }
    const ReportVariant& variant() const { return variant_; }

private:
    void buildLayout();
    void buildMenus(QMenu* opciones);
    QWidget* buildFilterPanel();
    QWidget* buildSummaryPanel();
    QWidget* buildSidePanel();
    QWidget* buildTotals();
    QWidget* dateBoxes(QWidget* parent, int set);  // t_d_n, t_m_n, t_a_n
    void handler(const char* name, std::function<void()> fn);
    QAction* entry(QMenu* menu, const char* name, const QString& caption, bool shown = true);

    // Runs a listing into the grid; `totals` recomputes the labels. The listing's rows
    // belong to the connection it ran on (the room database, or the backup's).
    void showListing(const ListingQuery& q, bool totals = true);
    void showListingFrom(QSqlDatabase db, const ListingQuery& q, bool totals);
    void fillGrid(FlexGrid* grid, const GridText& text);
    void padShortListing();
    void setHeadings(const QStringList& headings, int fromCol);
    void setWidths(std::initializer_list<std::pair<int, int>> widths);

    QString dateKey(int set) const;  // date set 1..5 joined year, month, day
    void setDate(int set, const QDate& day);
    void setEveryDate(const QDate& day);
    RoomReport::Filter filterInput() const;
    QString typedRoom() const;

    // Views.
    void Command6_Click();   // "&Aceptar" of the filter panel
    void Command45_Click();  // "Ver Detallado"
    void Label59_Click();    // "Hoy"
    void Label60_Click();    // "Ayer"
    void alqactuales_Click();
    void Command41_Click();
    void ingreegre_Click();
    void solegre_Click();
    void soloventas_Click();
    void costo_cero_Click();
    void cero_min_Click();
    void hor_ini_Click();
    void Combo1_Click();
    void Combo3_Click();
    void Combo3_Enter();
    void showExpenseBlock();
    // Grouped views and summaries.
    void ver_resumen();
    void totpormaq_Click();
    void totadmin_Click();
    void totfec_Click();
    void groupedView(RoomReport::Grouping g);
    void addSummaryLines(RoomReport::Summary kind, QPushButton* button);
    void writeSummaryLines(const std::vector<RoomReport::SummaryLine>& lines);
    void calcular_msflexgrid6();
    // Grid and panels.
    void Command11_Click();  // "calcular texto seleccionado"
    void MSFlexGrid1_DblClick();
    void showFilterPanel();
    void reopen();                                 // "Ver todos los Totales"
    void Command16_Click();                        // the linen journal of today, and the filter over it
    void Command20_Click();                        // "Alinear Datos": the backup room database's rows
    void Command26_Click();                        // hidden: totals by room and day over the filter panel's day range
    std::optional<QDate> rangeDay(int set) const;  // date boxes 1 and 2 (set 0 and 1) as a day
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Upkeep: every change acts on the listed row's id, on the listing's connection,
    // then the listing runs again with its totals.
    QWidget* buildUpkeepPanels(QWidget* parent);
    void buildUpkeepMenus();
    void refreshListing();
    void updateRowEdits();  // comment and deletion panel only on journal listings
    std::optional<qint64> currentRowId() const;
    ReportUpkeep::AskPassword passwordPrompt() const;
    bool askDeletion(const QString& question);
    bool passDeletionGate();  // by level or report password; shows why not
    void Command22_Click();   // the manual entry
    void Command44_Click();   // the comment
    void deleteCurrentRow();  // Delete key while Check1 is ticked
    void Command42_Click();   // "Borrar rango seleccionado"
    void editar_Click();      // the deletion panel, filled from the current row
    void Command28_Click();   // its "Borrar"
    void copyGrid();          // "Copiar a Excel"
    void stageAndRun();       // "Imprimir" through the report file
    void borrr_Click();       // clears the hourly chart
    bool mayClearStations();  // the gate, the level and the question of the station logs' clearing
    GridSelection selection() const;
    GridText summaryText() const;

    ReportVariant variant_;
    QSqlDatabase db_;
    QSqlDatabase listingDb_;  // where the listed rows live
    ListingQuery listing_;
    std::optional<QList<qint64>> listedIds_;  // the history rows the listing shows (nothing: totals)
    QString tabla_historial_ = QStringLiteral("historico");
    bool horas_tecleadas_ = false;
    int cantidad_habitaciones_ = 0;
    int fila_resumen_ = 1;

    FlexGrid* listGrid_ = nullptr;                      // MSFlexGrid1
    FlexGrid* summaryGrid_ = nullptr;                   // MSFlexGrid6
    FlexGrid* userTotals_ = nullptr;                    // MSFlexGrid4
    FlexGrid* userNames_ = nullptr;                     // MSFlexGrid5
    QGroupBox* filterPanel_ = nullptr;                  // Frame2
    QGroupBox* summaryPanel_ = nullptr;                 // Frame6
    QGroupBox* usersPanel_ = nullptr;                   // Picture1
    QGroupBox* groupingPanel_ = nullptr;                // Frame1
    std::array<std::array<QLineEdit*, 3>, 5> dates_{};  // t_d_n, t_m_n, t_a_n
    QLineEdit *text1_ = nullptr, *text4_ = nullptr, *text5_ = nullptr, *text7_ = nullptr;
    QComboBox *combo1_ = nullptr, *combo2_ = nullptr, *combo3_ = nullptr;
    QPushButton *command4_ = nullptr, *command33_ = nullptr, *command34_ = nullptr, *command35_ = nullptr;
    QLabel *label1_ = nullptr, *label8_ = nullptr, *label11_ = nullptr, *label13_ = nullptr;
    QLabel *label22_ = nullptr, *label31_ = nullptr, *label32_ = nullptr, *label33_ = nullptr;
    QLabel *label36_ = nullptr, *label38_ = nullptr, *label48_ = nullptr, *label49_ = nullptr;
    QLabel *label29_ = nullptr, *label51_ = nullptr, *label53_ = nullptr, *label54_ = nullptr;
    QList<QLabel*> expenseBlock_;     // Label22 to Label26, Label31 to Label33
    QList<QWidget*> userBlock_;       // Label10 to Label13, Label55, Label8
    QList<QWidget*> selectionBlock_;  // Label39, Label38
    QAction *costoCero_ = nullptr, *ceroMin_ = nullptr, *ing_ = nullptr;
    QGroupBox* entryPanel_ = nullptr;    // Frame3
    QGroupBox* commentPanel_ = nullptr;  // Frame7
    QGroupBox* deletePanel_ = nullptr;   // Frame4
    ChartPanel* chart_ = nullptr;        // Frame5
    QCheckBox* check1_ = nullptr;
    QLineEdit *text2_ = nullptr, *text8_ = nullptr, *text10_ = nullptr;
    QLineEdit *text11_ = nullptr, *text12_ = nullptr, *text13_ = nullptr, *text15_ = nullptr;
    std::optional<qint64> panelRowId_;  // the row the deletion panel was filled from
    FlexGrid* stationGrid_ = nullptr;   // MSFlexGrid3
    QString ruta_estacion_;             // the folder of the station shown last
};
