#pragma once
// The pick lists: a list of the names of one table, in the order of the names, read a
// page at a time as it scrolls and narrowed to the names that begin with what the user
// types; a double click or Enter on a name hands that record to the window that
// receives the choice (PartyPickTarget) and closes the list. One class, one row per list (frmclientes, frmclientes2,
// frmproveed, frmvendedor, FRMPRODUCTOS).
#include "forms/forms.h"
#include "partners/party_pick.h"

#include <functional>
#include <optional>

class PageFeed;
class QLineEdit;
class QListWidget;

struct PickListConfig {
    WindowName name;
    QString title{};
    PartyKind kind = PartyKind::Customer;
    // The window a choice goes to when the opener named none, decided at the choice.
    std::function<std::optional<WindowName>()> receiver = [] { return std::optional<WindowName>(); };
    bool centred = true;
    bool doubleClickChooses = true;
    bool warnsWhenEmpty = true;  // "SE DETECTO REGISTROS VACIOS" for an empty or unreadable table
    // "&Editar" and "salir"; no editor: the list has no buttons.
    const WindowName* editor = nullptr;
    QString editorTable{};      // set as g.tabla_edicion before the editor opens
    bool editorCloses = false;  // the list closes once the editor is open
};

class PickList : public Form {
    Q_OBJECT
public:
    explicit PickList(PickListConfig config);
    void Form_Load() override;

    // Shows the list so that its choice goes to `receiver`, whatever its own rule says.
    static void openFor(const WindowName& list, const WindowName& receiver);

private:
    void choose();
    void chooseAndClose();
    // Lists the names beginning with `typed`, a page at a time as the list scrolls.
    void listNames(const QString& typed);

    PickListConfig config_;
    std::optional<WindowName> receiver_;
    QLineEdit* combo1_ = nullptr;
    QListWidget* list_ = nullptr;
    PageFeed* pages_ = nullptr;
};

// Registers the pick lists and the partner record windows.
void registerPartyWindows();
