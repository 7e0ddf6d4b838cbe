#pragma once
// The master-table grid editors: one window class, configured per window
// (frm_usuarios3, frm_usuarios, frm_usuarios2, frm_iniciales) by a table of what
// each copy changes. The table edited is chosen at load from `tabla_edicion`; every
// change is written when the user leaves the row.
#include "forms/forms.h"
#include "shell/edit_grid.h"
#include "shell/server_users.h"

#include <QVector>
#include <memory>
#include <vector>

class QLabel;
class QMenu;
class QMenuBar;

class GridEditor : public Form {
    Q_OBJECT
public:
    explicit GridEditor(const WindowName& window);

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;

    void Salir_Click();   // "&Salir" (Command1) or "Salir" (Command4)
    void modva_Click();   // "Modificar valores iniciales"
    void impre2_Click();  // "valores de impresion"
    // "Cambiar &contraseña" (Command2), shown over a listing whose password column is
    // never shown: asks the chosen row's new password and stores it as the login checks it.
    void changePassword();
    // Deletes the record of `row` after the question (the Delete key on a row
    // selected by its record selector).
    void deleteRecord(int row);
    // Selects a whole row as its record selector does.
    void selectRecord(int row);

    EditGrid* DBGrid1;
    GridEditorModel* model() const { return DBGrid1->data(); }
    // Elements of the label arrays Label1 and Label2 (nullptr when the window has none).
    QLabel* label1(int element) const { return element >= 0 && element < label1_.size() ? label1_[element] : nullptr; }
    QLabel* label2(int element) const { return element >= 0 && element < label2_.size() ? label2_[element] : nullptr; }
    QMenu* opc() const { return opc_; }

    // The windows this class serves, and the listing each shows for a value of
    // `tabla_edicion` (the window's permissions already applied).
    static std::vector<WindowName> windowNames();
    static GridEditorModel::Source sourceFor(const WindowName& window, const QString& tablaEdicion);

protected:
    void changeEvent(QEvent* event) override;

private:
    void open(const GridEditorModel::Source& source);

    WindowName window_;
    QMenuBar* menuBar_ = nullptr;
    QMenu* opc_ = nullptr;
    QWidget* passwordButton_ = nullptr;
    // On a server the users' keys go through the server, with the administrator's key.
    bool keysOnServer_ = false;
    std::shared_ptr<ServerUsers::AdministratorKey> administratorKey_;
    QVector<QLabel*> label1_;
    QVector<QLabel*> label2_;
};
