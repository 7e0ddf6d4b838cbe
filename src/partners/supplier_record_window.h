#pragma once
// The supplier record editor, and the record-editor template it shares with the
// client record editor: one record at a time in a column of boxes, moved through with
// four buttons, added, edited (browsing, adding, editing) and deleted.
#include "base/outcome.h"
#include "forms/forms.h"
#include "partners/suppliers.h"

#include <QList>
#include <QStringList>
#include <vector>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QShortcut;
class QWidget;

struct RecordBox {
    QString caption;
    int limit = 0;  // most characters; 0 none
};

struct RecordEditorConfig {
    WindowName name;
    QString title{};
    std::vector<RecordBox> boxes{};
    int boxesPerRow = 1;
    QString salir = QStringLiteral("Salir");
    QString accept = QStringLiteral("Actualizar");
    QString cancel = QStringLiteral("Cancelar");
    bool escapeCancels = false;  // Esc presses the cancel button while adding or editing
};

class RecordEditor : public Form {
    Q_OBJECT
public:
    explicit RecordEditor(RecordEditorConfig config);
    void Form_Load() override;

    enum class State { Browsing, Adding, Editing };
    State state() const { return state_; }
    // The shown record's number; 0 with no current row.
    qint64 currentId() const;
    QStringList boxes() const;

protected:
    // What the table of a member keeps.
    virtual QList<qint64> browseIds() = 0;
    virtual QStringList readRow(qint64 id) = 0;
    virtual Parties::SaveOutcome addRow(const QStringList& boxes) = 0;
    virtual Outcome updateRow(qint64 id, const QStringList& boxes) = 0;
    virtual Outcome removeRow(qint64 id) = 0;
    // The boxes as a save leaves them shown.
    virtual QStringList saved(const QStringList& boxes) { return boxes; }
    // Entering a state: members enable what they add.
    virtual void stateChanged() {}

    void setBoxes(const QStringList& texts);
    void mostrar_registro();
    // Runs the browse query again; `id` becomes current when it is listed.
    void browse(const QList<qint64>& ids, qint64 id = 0);
    static void showOutcome(const Outcome& outcome);

    QGridLayout* fields_ = nullptr;  // the boxes and their captions, inside dataFrame_
    QWidget* side_ = nullptr;        // the frames on the right
    QGroupBox* dataFrame_ = nullptr;
    std::vector<QLineEdit*> text1_;  // Text1_0, Text1_1, ...

private:
    void add();
    void edit();
    void remove();
    void accept();
    void cancel();
    void move(int how);
    void enterState(State state);

    RecordEditorConfig config_;
    State state_ = State::Browsing;
    QString operacion_;
    QList<qint64> ids_;
    int pos_ = -1;
    QGroupBox* fraMenu_ = nullptr;
    QGroupBox* fraGrabar_ = nullptr;
    QWidget* frame2_ = nullptr;
    QShortcut* escape_ = nullptr;
};

class SupplierRecordWindow : public RecordEditor {
    Q_OBJECT
public:
    SupplierRecordWindow();

protected:
    QList<qint64> browseIds() override { return Suppliers::Card::ids(); }
    QStringList readRow(qint64 id) override { return Suppliers::Card::read(id); }
    Parties::SaveOutcome addRow(const QStringList& b) override { return Suppliers::Card::add(b); }
    Outcome updateRow(qint64 id, const QStringList& b) override { return Suppliers::Card::update(id, b); }
    Outcome removeRow(qint64 id) override { return Suppliers::remove(id); }
    void stateChanged() override;

private:
    std::vector<QComboBox*> combos_;  // Combo1, Combo2, Combo3
};
