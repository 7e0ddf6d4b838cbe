#pragma once
// "Configuracion": the room catalogue, the live room table and the server name in
// editable grids; rebuilding the live table from the catalogue ("&Grabar") and
// restoring it from backup_bd.TXT ("Recuperar"); the station matrix with its monitor
// and timers; and the menu "Opciones" that opens the option, import, tariff and user
// windows and changes the master password.
#include "forms/forms.h"
#include "rooms/station_monitor.h"
#include "shell/edit_grid.h"

#include <QVector>

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QTimer;

class ConfigurationWindow : public Form {
    Q_OBJECT
public:
    ConfigurationWindow();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;

    // Catalogue panel.
    void Command8_Click();  // "&Grabar": rebuilds the live table
    void recuperar();       // "Recuperar", "Recuperar los alquileres"
    void verAyuda();        // "VER AYUDA", "Ayuda"
    void Command7_Click();  // "Clave principal"

    // Menu "Opciones".
    void menuconf_Click();
    void modificaradmin_Click();
    void mostrar_Click();
    void monitorear_Click();
    void indicar_Click();
    void enviar_Click();
    void passworddelasest_Click();
    void actbarra_Click();
    void ALM_Click();
    void traslad_Click();
    void definirprecios_Click();

    // Station panel.
    void Command1_Click();   // "ver la red": builds the station matrix
    void Command6_Click();   // starts the monitor
    void Command10_Click();  // "&Password de las Estaciones"
    void Command11_Click();  // "Enviar password"
    void Image1_DblClick(int i);
    void Text3_DblClick(int i);
    void Text4_DblClick(int i);
    void Text8_DblClick(int i);
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();

    const StationMonitor& monitor() const { return monitor_; }
    QTimer* timer(int n) const;
    EditGrid* catalogueGrid() const { return dbgrid1_; }
    EditGrid* liveGrid() const { return dbgrid2_; }
    EditGrid* serverGrid() const { return dbgrid3_; }
    // The station control of array `name` ("Text8", "Image1"...) for station i (1..n).
    QWidget* stationControl(const QString& name, int i) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildCataloguePanel();
    QWidget* buildStationPanel();
    QWidget* buildPasswordFrame();
    void buildMenu();
    QAction* addEntry(QMenu* menu, const QString& name, const QString& caption, std::function<void()> handler);
    void addStation(int i);
    void refreshStations();
    void openGrids();
    bool commitGrids();
    bool adminOnly();
    void showNotice(const QString& text);
    void showError(const QString& text);
    void sendPathFrom(int i, const QString& serverPath, bool announce);
    QString stationBase() const;
    QString serverDataPath() const;

    StationMonitor monitor_;
    bool monitoring_ = false;

    QWidget* picture2_ = nullptr;  // catalogue panel
    QWidget* picture1_ = nullptr;  // station panel
    EditGrid* dbgrid1_ = nullptr;
    EditGrid* dbgrid2_ = nullptr;
    EditGrid* dbgrid3_ = nullptr;
    QPushButton* command8_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command6_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QLineEdit* text7_ = nullptr;
    QLineEdit* text15_ = nullptr;
    QLineEdit* text16_ = nullptr;
    QLineEdit* txterror_ = nullptr;
    QLabel* label9_ = nullptr;
    QLabel* label13_ = nullptr;
    QLabel* hint_ = nullptr;
    QLabel* serverHint_ = nullptr;
    QLabel* passwordTitle_ = nullptr;
    QFrame* line2_ = nullptr;
    QFrame* line3_ = nullptr;
    QLabel* picture3_ = nullptr;
    QGroupBox* frame1_ = nullptr;
    QPushButton* command11_ = nullptr;
    QWidget* image3_ = nullptr;
    QScrollArea* matrixArea_ = nullptr;
    QWidget* matrix_ = nullptr;
    QHBoxLayout* matrixRow_ = nullptr;
    QHash<QString, QAction*> entries_;
    // Station controls by array name, member i at index i (member 0 is not made).
    QHash<QString, QVector<QWidget*>> stations_;
    QTimer* timer1_ = nullptr;
    QTimer* timer2_ = nullptr;
    QTimer* timer3_ = nullptr;
};
