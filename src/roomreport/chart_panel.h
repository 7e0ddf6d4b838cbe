#pragma once
// The chart panel of the room report windows (Frame5): the day boxes t_d_5, t_m_5,
// t_a_5, the chart grid MSFlexGrid7 with one row per room and one column per hour,
// each hour cell coloured by its mark, and the box Text14 that a double-click or
// Enter on a cell fills with the cell's text. The panel reads the room database
// itself; it shares no rows with the window's listing.
//
// The report window embeds it hidden and, at its opening, puts today in the boxes
// (setDate). "Ver grafico alquileres" (porhoras) and Image6: hide the summary panel
// Frame6, call showDay(), show the panel at the window's top-left corner and hide
// the listing grid MSFlexGrid1. Nothing hides the panel again.
#include <QDate>
#include <QWidget>

class FlexGrid;
class QLabel;
class QLineEdit;
class QPushButton;

class ChartPanel : public QWidget {
    Q_OBJECT
public:
    explicit ChartPanel(QWidget* parent = nullptr);

    // The day boxes: day and month as two digits, the year as four (the window's
    // opening puts today in them).
    void setDate(const QDate& day);

    // Command31 (also pressed by Command40): the chart of the day in the boxes, read
    // from the room database; hours before 9 o'clock hidden, room names in the key's
    // text colour, "1" cells blue on grey text, other marks solid red. Throws DbError
    // (the window's handler runs inside its error boundary).
    void showDay();
    // Command32: every day's rows by date; only the "1" cells are coloured.
    void showAllDates();

    FlexGrid* grid() const { return grid_; }
    QLineEdit* dayBox() const { return day_; }
    QLineEdit* monthBox() const { return month_; }
    QLineEdit* yearBox() const { return year_; }
    QLineEdit* cellText() const { return text14_; }

    // The colour key: a stay's back colour, a stay's text colour, another mark's colour.
    static QColor stayBack();
    static QColor stayText();
    static QColor otherMark();

private:
    void copyCell();
    QLineEdit* day_ = nullptr;
    QLineEdit* month_ = nullptr;
    QLineEdit* year_ = nullptr;
    FlexGrid* grid_ = nullptr;
    QLineEdit* text14_ = nullptr;
    QPushButton* command31_ = nullptr;
    QPushButton* command32_ = nullptr;
    QPushButton* command40_ = nullptr;
};
