/*
 * Builds the panel's widgets and fills its grid from the room database when a chart is asked for.
 * Both charts follow the same path: OccupancyChart runs the query, fill() copies the text into the
 * grid, and the colouring loops read that text back through markOf(). The fill must therefore come
 * before the colouring. No chart data is kept outside the grid, so every press reads the database
 * again.
 */
#include "roomreport/chart_panel.h"

#include "data/db.h"
#include "forms/flexgrid.h"
#include "forms/forms.h"
#include "roomreport/occupancy_chart.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

const QColor kLightGrey(192, 192, 192);

// The length limit counts characters and does not check them: letters can be typed here, and it is
// dayKey() that turns them down.
QLineEdit* dateBox(QWidget* parent, const QString& name, int maxLength, int width)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    box->setFixedWidth(width);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, kLightGrey);
    box->setPalette(p);
    return box;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// The grid keeps at least one row and one column even for a chart without cells. The colouring
// loops start at row 1, so such a chart, or one with only a header, is left uncoloured.
void fill(FlexGrid* grid, const GridText& chart)
{
    grid->clear();
    grid->setCols(std::max(chart.cols(), 1));
    grid->setRows(std::max(chart.rows(), 1));
    for (int r = 0; r < chart.rows(); ++r)
        for (int c = 0; c < chart.cols(); ++c) grid->setTextMatrix(r, c, chart.at(r, c));
}

QSqlDatabase roomDatabase() { return Db::get(QStringLiteral("red1")); }

}  // namespace

QColor ChartPanel::stayBack() { return QColor(0, 0, 255); }
QColor ChartPanel::stayText() { return QColor(128, 128, 128); }
QColor ChartPanel::otherMark() { return QColor(255, 0, 0); }

ChartPanel::ChartPanel(QWidget* parent) : QWidget(parent)
{
    // Object names repeat the control names the window uses, while the members carry the readable
    // ones.
    setObjectName(QStringLiteral("Frame5"));
    day_ = dateBox(this, QStringLiteral("t_d_5"), 2, 36);
    month_ = dateBox(this, QStringLiteral("t_m_5"), 2, 36);
    year_ = dateBox(this, QStringLiteral("t_a_5"), 4, 56);
    command40_ = button(this, QStringLiteral("Command40"), QStringLiteral(" "));
    command40_->setFixedWidth(24);
    command31_ = button(this, QStringLiteral("Command31"), QStringLiteral("Command31"));
    command32_ = button(this, QStringLiteral("Command32"), QStringLiteral("Command32"));
    // Hidden buttons stay connected, so click() called from code still runs their charts.
    command31_->hide();
    command32_->hide();

    auto* dates = new QHBoxLayout();
    dates->addWidget(day_);
    dates->addWidget(new QLabel(QStringLiteral("/"), this));
    dates->addWidget(month_);
    dates->addWidget(new QLabel(QStringLiteral("/"), this));
    dates->addWidget(year_);
    dates->addWidget(command40_);
    dates->addWidget(command31_);
    dates->addWidget(command32_);
    dates->addStretch();

    grid_ = new FlexGrid(this, QStringLiteral("MSFlexGrid7"));
    grid_->setFixedRows(1);
    grid_->setFixedCols(0);
    QPalette gp = grid_->palette();
    // Light grey is the default text colour of the whole grid, which keeps the "0" marks faint;
    // showDay() gives the other cells their own colours.
    gp.setColor(QPalette::Text, kLightGrey);
    grid_->setPalette(gp);

    text14_ = new QLineEdit(this);
    text14_->setObjectName(QStringLiteral("Text14"));
    QPalette tp = text14_->palette();
    tp.setColor(QPalette::Base, QColor(224, 224, 224));
    tp.setColor(QPalette::Text, QColor(0, 0, 255));
    text14_->setPalette(tp);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dates);
    layout->addWidget(grid_, 1);
    layout->addWidget(text14_);

    connect(command31_, &QPushButton::clicked, this, Forms::guarded([this] { showDay(); }));
    connect(command32_, &QPushButton::clicked, this, Forms::guarded([this] { showAllDates(); }));
    connect(command40_, &QPushButton::clicked, this, Forms::guarded([this] { showDay(); }));
    connect(grid_, &FlexGrid::DblClick, this, Forms::guarded([this] { copyCell(); }));
    // Enter on a chart cell does what a double-click does.
    Forms::onEnter({grid_}, [this] { copyCell(); });
}

// Only the boxes change; the grid keeps its rows until showDay() runs. 5 March 2024 gives "05",
// "03" and "2024". An invalid date formats as empty text and so empties the boxes.
void ChartPanel::setDate(const QDate& day)
{
    day_->setText(day.toString(QStringLiteral("dd")));
    month_->setText(day.toString(QStringLiteral("MM")));
    year_->setText(day.toString(QStringLiteral("yyyy")));
}

void ChartPanel::showDay()
{
    // The object needs its name: an unnamed temporary would be destroyed at the end of this
    // statement instead of when the method returns or throws.
    WaitCursor wait;
    // A box without a usable number gives an empty key, and the query still runs with it.
    const QString key = OccupancyChart::dayKey(day_->text(), month_->text(), year_->text());
    fill(grid_, OccupancyChart::dayChart(roomDatabase(), key));
    // Columns 1 to 9 hold 0 to 8 o'clock. They are narrowed, not removed, so a column number still
    // means the same hour: column 10 is 9 o'clock in the grid and in the query alike.
    for (int c = OccupancyChart::kFirstHourColumn; c < OccupancyChart::kFirstShownHourColumn; ++c)
        grid_->setColWidth(c, 2);
    for (int c = OccupancyChart::kFirstShownHourColumn; c <= OccupancyChart::kLastHourColumn; ++c)
        grid_->setColWidth(c, 400);
    for (int r = 1; r < grid_->Rows(); ++r) {
        // Without its own colour the room name would take the grid's light grey.
        grid_->setCellForeColor(r, 0, palette().color(QPalette::ButtonText));
        for (int c = OccupancyChart::kFirstHourColumn; c <= OccupancyChart::kLastHourColumn; ++c) {
            switch (OccupancyChart::markOf(grid_->TextMatrix(r, c))) {
                case OccupancyChart::Mark::None:
                    break;
                case OccupancyChart::Mark::Stay:
                    grid_->setCellBackColor(r, c, stayBack());
                    grid_->setCellForeColor(r, c, stayText());
                    break;
                // Text and background share one colour, which hides the mark, but the cell still
                // holds its text.
                case OccupancyChart::Mark::Other:
                    grid_->setCellBackColor(r, c, otherMark());
                    grid_->setCellForeColor(r, c, otherMark());
                    break;
            }
        }
    }
}

// Sets back colours only, and only for "1"; unlike showDay() it paints no other mark and sets no
// column widths.
void ChartPanel::showAllDates()
{
    fill(grid_, OccupancyChart::allDatesChart(roomDatabase()));
    for (int r = 1; r < grid_->Rows(); ++r)
        for (int c = OccupancyChart::kFirstHourColumn; c <= OccupancyChart::kLastHourColumn; ++c)
            if (OccupancyChart::markOf(grid_->TextMatrix(r, c)) == OccupancyChart::Mark::Stay)
                grid_->setCellBackColor(r, c, stayBack());
}

// Also the way to read a mark that showDay() painted red on red, since the cell's text is
// untouched.
void ChartPanel::copyCell() { text14_->setText(grid_->Text()); }
