/*
 * Builds the error's what() text, "step [table]: detail", and keeps the parts as fields.
 */
#include "base/db_error.h"

// The base is initialised first, so the text is joined before the moves empty the parameters.
DbError::DbError(QString step_, QString table_, QString detail_, bool busy_)
    : std::runtime_error((step_ + QStringLiteral(" [") + table_ + QStringLiteral("]: ") + detail_).toStdString()),
      step(std::move(step_)),
      table(std::move(table_)),
      detail(std::move(detail_)),
      busy(busy_)
{
}
