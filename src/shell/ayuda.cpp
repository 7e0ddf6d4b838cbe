#include "shell/ayuda.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Positions in twips, as the diagram was drawn; 15 twips to a pixel.
struct Box {
    int left, top, width, height;
};
struct Caption {
    const char* text;
    int left, top;
};

const Box kBoxes[] = {
    {240, 2760, 1455, 1335},   // purchase of supplies
    {2640, 2760, 2415, 1335},  // production
    {6000, 840, 1455, 855},    // order notes
    {6000, 2760, 1575, 1335},  // sale of finished products
    {8760, 2760, 1455, 1335},  // receivables
};

const Caption kCaptions[] = {
    {"COMPRA   DE  ", 360, 3120},
    {"INSUMOS", 360, 3480},
    {"PRODUCCION", 3120, 2400},
    {"INGRESO DE INSUMOS", 3000, 3000},
    {"SALIDA DE PRODUCTOS", 3000, 3480},
    {"TERMINADOS", 3000, 3720},
    {"NOTAS DE PEDIDO", 6120, 960},
    {"VENTA", 6360, 2880},
    {"DE  PRODUCTOS TERMINADOS", 6120, 3480},
    {"CUENTAS POR COBRAR", 9000, 3000},
    {"( LETRAS )", 9000, 3600},
};

// Arrows between the boxes, left to right, and from the order notes down to the sale.
struct Arrow {
    int x1, y1, x2, y2;
};
const Arrow kArrows[] = {
    {1695, 3427, 2640, 3427},
    {5055, 3427, 6000, 3427},
    {7575, 3427, 8760, 3427},
    {6727, 1695, 6727, 2760},
};

int px(int twips) { return twips / 15; }

class DiagramCanvas : public QWidget {
public:
    explicit DiagramCanvas(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("Diagrama"));
        setFixedSize(px(10440), px(4440));
        for (const Caption& c : kCaptions) {
            auto* label = new QLabel(QString::fromLatin1(c.text), this);
            QFont f = label->font();
            f.setBold(true);
            f.setPointSizeF(7.5);
            label->setFont(f);
            label->move(px(c.left), px(c.top));
            // A caption inside a box wraps within the box.
            for (const Box& b : kBoxes) {
                if (c.left < b.left || c.left >= b.left + b.width || c.top < b.top || c.top >= b.top + b.height)
                    continue;
                label->setWordWrap(true);
                label->setFixedWidth(px(b.left + b.width - c.left - 60));
            }
            label->adjustSize();
        }
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        (void)event;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        for (const Box& b : kBoxes) p.drawRect(px(b.left), px(b.top), px(b.width), px(b.height));
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(Qt::black);
        for (const Arrow& a : kArrows) {
            const QPointF from(px(a.x1), px(a.y1));
            const QPointF to(px(a.x2), px(a.y2));
            p.drawLine(from, to);
            const QLineF line(to, from);
            QLineF side1 = line;
            side1.setLength(9);
            side1.setAngle(line.angle() + 25);
            QLineF side2 = line;
            side2.setLength(9);
            side2.setAngle(line.angle() - 25);
            QPainterPath head;
            head.moveTo(to);
            head.lineTo(side1.p2());
            head.lineTo(side2.p2());
            head.closeSubpath();
            p.drawPath(head);
        }
    }
};

}  // namespace

ayuda::ayuda() : Form(Win::ayuda.str())
{
    setWindowTitle(QStringLiteral("DIAGRAMA DE PROCESOS"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new DiagramCanvas(this));
    auto* cerrar = addButton(QStringLiteral("Command1"), QStringLiteral("Cerrar"), [this] { Command1_Click(); });
    auto* bottom = new QHBoxLayout();
    bottom->addStretch();
    bottom->addWidget(cerrar);
    layout->addLayout(bottom);
}

void ayuda::Form_Load() { centerOnScreen(); }

void ayuda::Command1_Click() { Unload(); }
