#pragma once
// The list box of a window that offers a customer, a supplier or a seller: it holds one
// page of names at a time, read as its list scrolls to the end, and an editable box
// narrows it to the names that begin with what the user types. Each name keeps its
// record's key, so two parties of one name stay two; a party is shown by its record,
// whether or not its name has been read into the list yet.
#include "partners/party_pick.h"

#include <QObject>
#include <QString>

#include <optional>

class PageFeed;
class QComboBox;

class PartyCombo : public QObject {
public:
    // Belongs to `box`.
    PartyCombo(QComboBox* box, PartyKind kind);

    // Reads the first page again, of every name; answers whether the table holds any. An
    // unreadable table lists nothing (its details go to the error log).
    bool fill();
    // The key of the name chosen from the list, when the box shows that name.
    std::optional<QString> chosenId() const;
    // Shows the party `id` named `name` chosen, whether the list has read it or not.
    void show(const QString& id, const QString& name);

private:
    void list(const QString& typed);

    QComboBox* box_;
    PartyKind kind_;
    PageFeed* pages_;
};
