#include "agenda/register_agenda.h"

#include "common/forms.h"

void registerAgendaForms() {}
