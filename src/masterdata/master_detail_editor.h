#pragma once
// The two-level master-data editors (inks, campaign actions, suppliers, client groups,
// contacts): one window class configured per window by a table of what each changes.
// The upper grids show a master table, the lower ones the rows of the master row the
// user chose; each level has a read-only view and an editing grid that "editar" reveals,
// which writes a row when the user leaves it. A detail row gets the chosen master key in
// its link column, and no detail row is typed before a master row is chosen.
#include "forms/forms.h"
#include "shell/edit_grid.h"

#include <QString>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QSortFilterProxyModel;
class QTableView;
class QTextEdit;
struct MasterDetailLevel;
struct MasterDetailWindow;

class MasterDetailEditor : public Form {
    Q_OBJECT
public:
    explicit MasterDetailEditor(const WindowName& window);

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;

    void MSFlexGrid2_DblClick();  // chooses the master row (also Enter on the master view)
    void MSFlexGrid1_DblClick();  // sorts the detail view on its current column, where the window does
    // The catalogue actions the design keeps, by `nivel_actual` ("grupo", "subgrupo",
    // "articulo") and index: 0 add, 1 change (the category editor or the product card in
    // the mode of the action), 2 delete after asking, 3 close ("&Salir"). Only the close has
    // a button; code presses the others as "Command1_0" to "Command1_2".
    void Command1_Click(int index = 3);
    void setLevel(const QString& level) { nivelActual_ = level; }
    // The deletes of a category (the detail view's current cell) or of a sub-category (the
    // master view's current cell under that category), with everything under it, through
    // the catalogue's one delete.
    void eliminar_grupo();
    void eliminar_subgrupo();
    void Command11_Click();       // "editar" of the master rows
    void Command14_Click();       // "editar" of the detail rows
    void Command5_Click();        // "&Volver" (hidden)
    void Label4_Click();          // ">": the current detail row grows
    void Command3_Click();        // "ver detalles": the rows of the current detail row
    void Command6_Click();        // "&Grabar" of the notes
    // Deletes the record of `row` of an editing grid after asking (the Delete key on a
    // selected row); a record the business still uses is refused with the reason.
    void deleteRecord(EditGrid* grid, int row);

    const QString& clave_actual() const { return claveActual_; }
    const QString& nivel_actual() const { return nivelActual_; }

    QTableView* MSFlexGrid2 = nullptr;  // master view
    QTableView* MSFlexGrid1 = nullptr;  // detail view
    EditGrid* DBGrid1 = nullptr;        // master editing grid
    EditGrid* DBGrid2 = nullptr;        // detail editing grid
    EditGrid* DBGrid3 = nullptr;        // rows of one detail row, where the window has them
    QGroupBox* Frame1 = nullptr;        // the detail rows
    QGroupBox* Frame2 = nullptr;        // the notes, where the window has them
    QGroupBox* Frame3 = nullptr;        // the master rows
    QLabel* Label2 = nullptr;           // the chosen key (hidden)
    QLineEdit* Text1 = nullptr;         // the key of the detail row whose rows are shown
    QTextEdit* RichTextBox1 = nullptr;  // the notes
    QLineEdit* Text4 = nullptr;         // the in-cell stock editor, hidden: no product line to edit

    static std::vector<WindowName> windowNames();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void openDetail(const QVariant& key);
    QVariant masterKey() const;
    void linkRow(EditGrid* grid, int row);
    void openWorkbook(const QString& label, const QString& file);
    void loadNotes();
    void openCatalogueEditor(const WindowName& editor, bool modal);
    void deleteAtLevel();
    void stockEditorKey(QKeyEvent* key);

    const MasterDetailWindow& w_;
    // The lower level now shown and the key its typed rows receive.
    const MasterDetailLevel* detailLevel_ = nullptr;
    QString detailKey_;
    bool linking_ = false;
    QString claveActual_;
    QString nivelActual_;
    QSortFilterProxyModel* masterView_ = nullptr;
    QSortFilterProxyModel* detailView_ = nullptr;
    QString notesPath_;
};
