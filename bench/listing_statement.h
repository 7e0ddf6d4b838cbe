// A listing's statement as the program ran it, handed by the benchmark to the bare
// listing process (bare_window.cpp) in a file: its text and each value bound to it, as it
// was bound. Qt Core and the SQLite C API only.
#pragma once

#include <QDataStream>
#include <QFile>
#include <QList>
#include <QString>
#include <sqlite3.h>

#include <optional>

namespace bench {

struct ListingStatement {
    struct Value {
        enum Kind : qint32 { Null, Whole, Real, Text };
        qint32 parameter = 1;
        qint32 kind = Null;
        qint64 whole = 0;
        double real = 0;
        QString text;
    };
    QString sql;
    QList<Value> values;

    void add(qint32 parameter, const QString& text) { values.append({parameter, Value::Text, 0, 0, text}); }

    bool write(const QString& path) const
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        QDataStream out(&f);
        out << sql << qint32(values.size());
        for (const Value& v : values) out << v.parameter << v.kind << v.whole << v.real << v.text;
        return out.status() == QDataStream::Ok;
    }

    static std::optional<ListingStatement> read(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
        QDataStream in(&f);
        ListingStatement s;
        qint32 n = 0;
        in >> s.sql >> n;
        for (qint32 i = 0; i < n && in.status() == QDataStream::Ok; ++i) {
            Value v;
            in >> v.parameter >> v.kind >> v.whole >> v.real >> v.text;
            s.values.append(v);
        }
        if (in.status() != QDataStream::Ok) return std::nullopt;
        return s;
    }

    // The values bound to a statement prepared from `sql`.
    void bind(sqlite3_stmt* st) const
    {
        for (const Value& v : values) switch (v.kind) {
                case Value::Whole:
                    sqlite3_bind_int64(st, v.parameter, v.whole);
                    break;
                case Value::Real:
                    sqlite3_bind_double(st, v.parameter, v.real);
                    break;
                case Value::Text: {
                    const QByteArray t = v.text.toUtf8();
                    sqlite3_bind_text(st, v.parameter, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                    break;
                }
                default:
                    sqlite3_bind_null(st, v.parameter);
            }
    }
};

}  // namespace bench
