#pragma once
// A probe for timing what the screen shows, used by bench/desktop.sh: with
// MOSTRADOR_TRACE_PAINT set, one line goes to the standard output when a window's
// first paint has been handed to the screen:
//     pintada <window's object name> <ms on the monotonic clock>
// A driver compares that clock with the moment it sent its click or key. When the
// variable holds a caption, the line ends with the screen centre of the window's
// visible control showing that caption (" en <x> <y>"), where the driver can click.
// Header only and on Qt alone: the bare baseline programs of bench/ use it too.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <optional>
#include <vector>

class PaintProbe : public QObject {
public:
    // Installs the probe on the application when the variable asks for it.
    static void installIfAsked()
    {
        if (!qEnvironmentVariableIsSet("MOSTRADOR_TRACE_PAINT")) return;
        static PaintProbe probe(qEnvironmentVariable("MOSTRADOR_TRACE_PAINT"));
        QCoreApplication::instance()->installEventFilter(&probe);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            QWidget* window = static_cast<QWidget*>(watched)->window();
            bool seen = false;
            for (const QPointer<QWidget>& w : seen_) seen = seen || w == window;
            if (!seen) {
                seen_.emplace_back(window);
                // The whole window is painted and flushed before the next turn of the loop.
                QTimer::singleShot(0, this, [this, w = QPointer<QWidget>(window)] {
                    if (w) report(w);
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    explicit PaintProbe(const QString& caption) : caption_(caption) {}

    void report(QWidget* window) const
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("pintada %s %.3f", qPrintable(window->objectName()), double(now.tv_sec) * 1e3 + now.tv_nsec / 1e6);
        if (!caption_.isEmpty()) {
            if (const auto at = find(window)) std::printf(" en %d %d", at->x(), at->y());
        }
        std::printf("\n");
        std::fflush(stdout);
    }

    // The screen centre of the visible control (or grid cell) showing the caption.
    std::optional<QPoint> find(QWidget* window) const
    {
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        widgets.prepend(window);
        for (QWidget* child : widgets) {
            if (!child->isVisible() || qobject_cast<QHeaderView*>(child)) continue;
            QString text;
            if (auto* label = qobject_cast<QLabel*>(child)) text = label->text();
            if (auto* button = qobject_cast<QAbstractButton*>(child)) text = button->text();
            if (text.remove(u'&').trimmed() == caption_) return child->mapToGlobal(child->rect().center());
            if (auto* view = qobject_cast<QAbstractItemView*>(child); view && view->model()) {
                const QAbstractItemModel* m = view->model();
                for (int r = 0; r < m->rowCount(); ++r)
                    for (int c = 0; c < m->columnCount(); ++c)
                        if (m->index(r, c).data().toString().trimmed() == caption_)
                            return view->viewport()->mapToGlobal(view->visualRect(m->index(r, c)).center());
            }
        }
        return std::nullopt;
    }

    QString caption_;
    std::vector<QPointer<QWidget>> seen_;
};
